# Project-wide compile settings. Warnings are errors in our own code; Qt and the
# other libraries come in as system includes, so their warnings do not count.
add_library(glimmora_options INTERFACE)
target_compile_options(glimmora_options INTERFACE -Wall -Wextra -Werror)
target_compile_definitions(glimmora_options INTERFACE
  QT_NO_KEYWORDS_DEPRECATED
  GLIMMORA_SERVICE_URL="${GLIMMORA_SERVICE_URL}"
  GLIMMORA_EXTRA_CA="${GLIMMORA_EXTRA_CA}")

if(GLIMMORA_SANITIZE)
  target_compile_options(glimmora_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(glimmora_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt,
# so a new area joins the build by having one.
function(glimmora_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
