# glyphora_add_layer(NAME [FOLDER folder] [SOURCES files...] [DEPS targets...])
#
# One library for one folder: glyphora_NAME, with the alias glyphora::NAME.
# Its headers are reachable as "FOLDER/Header.h" only for targets that link
# it: each layer's include root holds forwarding headers for its own folder
# and nothing else, so a folder can include only the folders it links, and
# `#include "editor/..."` from the core does not compile. An include by a path
# that goes up or starts at a root fails the build (glyphora_check_includes).
# A layer without sources is header-only.
function(glyphora_add_layer name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_FOLDER)
        set(ARG_FOLDER ${name})
    endif()

    set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
    file(GLOB headers RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(files "")
    foreach(file IN LISTS headers ARG_SOURCES)
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND files "${file}")
    endforeach()
    foreach(header IN LISTS headers)
        file(CONFIGURE OUTPUT "${root}/${ARG_FOLDER}/${header}"
             CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
    endforeach()

    if(ARG_SOURCES)
        add_library(glyphora_${name} STATIC ${ARG_SOURCES})
        set(scope PUBLIC)
        glyphora_set_warnings(glyphora_${name})
    else()
        add_library(glyphora_${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    add_library(glyphora::${name} ALIAS glyphora_${name})
    target_include_directories(glyphora_${name} ${scope} "$<BUILD_INTERFACE:${root}>")
    target_link_libraries(glyphora_${name} ${scope} ${ARG_DEPS})
    glyphora_check_includes(glyphora_${name} ${files})
endfunction()

# glyphora_check_includes(TARGET files...)
#
# Before TARGET builds, its files are searched for includes whose path goes
# up ("../x.h") or starts at a root ("/x.h", "C:/x.h"): from a file in the
# source tree those reach the headers of every folder, past the include
# roots. Any such include fails the build.
set(GLYPHORA_CHECK_INCLUDES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake")
function(glyphora_check_includes target)
    set(list "${CMAKE_CURRENT_BINARY_DIR}/${target}-includes.txt")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}-includes.stamp")
    string(REPLACE ";" "\n" content "${ARGN}")
    file(CONFIGURE OUTPUT "${list}" CONTENT "${content}\n")
    add_custom_command(
        OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} "-DLIST=${list}" "-DSTAMP=${stamp}" -P
                "${GLYPHORA_CHECK_INCLUDES_SCRIPT}"
        DEPENDS ${ARGN} "${list}" "${GLYPHORA_CHECK_INCLUDES_SCRIPT}"
        COMMENT "Checking the includes of ${target}"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_includes)
endfunction()
