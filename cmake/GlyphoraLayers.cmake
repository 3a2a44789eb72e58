# glyphora_add_layer(NAME [FOLDER folder] [SOURCES files...] [DEPS targets...]
#                    [PRIVATE_HEADERS headers...])
#
# One library for one folder: glyphora_NAME, with the alias glyphora::NAME.
# Its headers are reachable as "FOLDER/Header.h" only for targets that link
# it: each layer's include root holds forwarding headers for its own folder
# and nothing else, so a folder can include only the folders it links, and
# `#include "editor/..."` from the core does not compile. An include by a path
# that goes up or starts at a root fails the build (glyphora_check_includes).
# A layer without sources is header-only. The PRIVATE_HEADERS are the
# library's own: its sources include them as "FOLDER/Header.h" too, but a
# library that links it does not see them; its tests and fuzz targets reach
# them through glyphora::NAME_internals, which no library may link. What a
# library may link is the table of links (cmake/GlyphoraLayerTable.cmake).
function(glyphora_add_layer name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS;PRIVATE_HEADERS" ${ARGN})
    if(NOT ARG_FOLDER)
        set(ARG_FOLDER ${name})
    endif()

    set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
    set(own_root "${CMAKE_BINARY_DIR}/include-roots/${name}-own")
    file(GLOB headers RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(header IN LISTS ARG_PRIVATE_HEADERS)
        if(NOT header IN_LIST headers)
            message(FATAL_ERROR "glyphora_add_layer(${name}): no private header ${header}")
        endif()
    endforeach()
    set(files "")
    foreach(file IN LISTS headers ARG_SOURCES)
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND files "${file}")
    endforeach()
    # A header that moved between the roots, or went, leaves no forwarder.
    file(GLOB forwarders "${root}/${ARG_FOLDER}/*.h" "${own_root}/${ARG_FOLDER}/*.h")
    foreach(forwarder IN LISTS forwarders)
        cmake_path(GET forwarder FILENAME header)
        cmake_path(GET forwarder PARENT_PATH folder_root)
        cmake_path(GET folder_root PARENT_PATH header_root)
        set(private FALSE)
        if(header IN_LIST ARG_PRIVATE_HEADERS)
            set(private TRUE)
        endif()
        if(NOT header IN_LIST headers OR (private AND header_root STREQUAL root) OR
           (NOT private AND header_root STREQUAL own_root))
            file(REMOVE "${forwarder}")
        endif()
    endforeach()
    foreach(header IN LISTS headers)
        set(header_root "${root}")
        if(header IN_LIST ARG_PRIVATE_HEADERS)
            set(header_root "${own_root}")
        endif()
        file(CONFIGURE OUTPUT "${header_root}/${ARG_FOLDER}/${header}"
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
    set_property(GLOBAL APPEND PROPERTY GLYPHORA_LAYERS ${name})
    if(ARG_PRIVATE_HEADERS)
        target_include_directories(glyphora_${name} PRIVATE "$<BUILD_INTERFACE:${own_root}>")
        add_library(glyphora_${name}_internals INTERFACE)
        add_library(glyphora::${name}_internals ALIAS glyphora_${name}_internals)
        target_include_directories(glyphora_${name}_internals INTERFACE "${own_root}")
        target_link_libraries(glyphora_${name}_internals
                              INTERFACE glyphora_${name}
                                        $<TARGET_PROPERTY:glyphora_${name},LINK_LIBRARIES>)
    endif()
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
