# Project-wide compile settings. Qt and the other libraries come in as system
# includes, so their warnings do not count. Warnings become errors only when asked
# (GLIMMORA_WERROR, on in the scripts and CI): that is a per-target property of our
# own targets, never part of an interface that a consumer inherits.
option(GLIMMORA_WERROR "Treat compiler warnings as errors (developer and CI builds)" OFF)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${GLIMMORA_WERROR})

add_library(glimmora_options INTERFACE)
target_compile_options(glimmora_options INTERFACE -Wall -Wextra)
target_compile_definitions(glimmora_options INTERFACE QT_NO_KEYWORDS_DEPRECATED)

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
  # clang 14 cannot emit the function-type check of a coroutine's split parts when
  # the fuzzer's coverage is on too ("Cannot represent a difference across sections").
  if(GLIMMORA_FUZZ)
    target_compile_options(glimmora_options INTERFACE -fno-sanitize=function)
  endif()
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

# glimmora_add_layer(<target> <files...>)
# Makes the current folder a layer: a static library of the listed files (.cpp and .h,
# one per line). The links between the layers are set in the top CMakeLists.txt.
#
# A unit of the layer, and of any target that links it, finds the layer's headers by
# their path from the tree's top ("viewer/ViewerWindow.h") through one include folder in
# the build tree that holds nothing but a link to this folder under that path. No target
# sees the tree's top itself, so an include of a layer that is not linked (one above or
# beside) finds no file and fails to compile.
#
# Headers that no source of the layer includes are checked as well: one generated unit of
# the library includes every listed header. And a .cpp or .h file of the folder that no
# target of the folder lists fails the configure, so no file escapes these checks.
function(glimmora_add_layer target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(include_root ${PROJECT_BINARY_DIR}/layers/${target})
  get_filename_component(link_parent ${include_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)

  set(header_includes)
  foreach(file IN LISTS ARGN)
    if(file MATCHES "\\.h$")
      string(APPEND header_includes "#include \"${folder}/${file}\"\n")
    endif()
  endforeach()
  set(header_check ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.cpp)
  file(CONFIGURE OUTPUT ${header_check} CONTENT "${header_includes}" @ONLY)

  set_source_files_properties(${header_check} PROPERTIES SKIP_AUTOGEN ON)
  add_library(${target} STATIC ${ARGN} ${header_check})
  target_include_directories(${target} PUBLIC ${include_root})
  cmake_language(DEFER CALL glimmora_check_listed)
endfunction()

# Fails when a .cpp or .h file of the current folder belongs to none of its targets.
function(glimmora_check_listed)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  set(listed)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    list(APPEND listed ${sources})
  endforeach()
  file(GLOB present RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(REMOVE_ITEM present ${listed})
  if(present)
    list(JOIN present ", " unlisted)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: ${unlisted} not listed in its CMakeLists.txt")
  endif()
endfunction()
