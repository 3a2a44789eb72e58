# glyphora_add_layer(NAME [FOLDER folder] [SOURCES files...] [DEPS targets...])
#
# One library for one folder: glyphora_NAME, with the alias glyphora::NAME.
# Its headers are reachable as "FOLDER/Header.h" only for targets that link
# it: each layer's include root holds forwarding headers for its own folder
# and nothing else, so a folder can include only the folders it links, and
# `#include "editor/..."` from the core does not compile. A layer without
# sources is header-only.
function(glyphora_add_layer name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_FOLDER)
        set(ARG_FOLDER ${name})
    endif()

    set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
    file(GLOB headers RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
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
endfunction()
