# Project-wide compile settings. Qt and the other libraries come in as system
# includes, so their warnings do not count. Warnings become errors only when asked
# (GLIMMORA_WERROR, on in the scripts and CI): that is a per-target property of our
# own targets, never part of an interface that a consumer inherits.
option(GLIMMORA_WERROR "Treat compiler warnings as errors (developer and CI builds)" OFF)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${GLIMMORA_WERROR})

add_library(glimmora_options INTERFACE)
target_compile_options(glimmora_options INTERFACE -Wall -Wextra)
target_compile_definitions(glimmora_options INTERFACE QT_NO_KEYWORDS_DEPRECATED)

# The service address and the extra CA reach the code through one generated header,
# so changing them rebuilds only the units that include it. configure_file leaves the
# header untouched while its text stays the same.
function(glimmora_c_string var value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()
glimmora_c_string(GLIMMORA_SERVICE_URL_C "${GLIMMORA_SERVICE_URL}")
glimmora_c_string(GLIMMORA_EXTRA_CA_C "${GLIMMORA_EXTRA_CA}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ServiceSettings.h.in ${PROJECT_BINARY_DIR}/generated/ServiceSettings.h @ONLY)
target_include_directories(glimmora_options INTERFACE ${PROJECT_BINARY_DIR}/generated)

# Coverage for libFuzzer in every unit (clang only); the fuzz targets link the fuzzer.
option(GLIMMORA_FUZZ "Build the fuzz targets of tests/fuzz (clang with libFuzzer)" OFF)
if(GLIMMORA_FUZZ)
  target_compile_options(glimmora_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer, for the small thread_tests program of tests/threads.
option(GLIMMORA_TSAN "Build with ThreadSanitizer (the thread_tests program)" OFF)
if(GLIMMORA_TSAN)
  target_compile_options(glimmora_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(glimmora_options INTERFACE -fsanitize=thread)
endif()

if(GLIMMORA_SANITIZE)
  target_compile_options(glimmora_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(glimmora_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds the named sub-folders of the current folder. Each must exist with a
# CMakeLists.txt, and every sub-folder that has one must be named, so a library is
# never dropped or picked up silently.
function(glimmora_add_subfolders)
  foreach(child IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt is missing")
    endif()
    add_subdirectory(${child})
  endforeach()
  file(GLOB present RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(file IN LISTS present)
    get_filename_component(child ${file} DIRECTORY)
    if(NOT child IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has a CMakeLists.txt but is not listed "
                          "in glimmora_add_subfolders(); add it to the list")
    endif()
  endforeach()
endfunction()

# Globs the sources of the current folder into <var>; a folder without a single
# .cpp file is an error rather than an empty library.
function(glimmora_glob_sources var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} has no sources")
  endif()
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(${var} ${all} PARENT_SCOPE)
endfunction()
