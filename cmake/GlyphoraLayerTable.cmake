# The links between the libraries that the build allows, read from the table
# "Links" in docs/ARCHITECTURE.md: one row a library or program, its name in
# backticks in the first cell and the names it may link, each in backticks,
# in the second. A library may link only the libraries in the rows above it,
# so no two can link each other, directly or round about. At the end of the
# configuration every library made by glyphora_add_layer and every program of
# the table is checked against it: a link to a glyphora library or to Qt that
# its row does not name stops the configuration, and so does a library that
# has no row. Other libraries (the system's, threads, zlib) are not checked.

set(GLYPHORA_LAYER_TABLE_FILE "${CMAKE_CURRENT_LIST_DIR}/../docs/ARCHITECTURE.md")

# glyphora_read_layer_table(FILE NAMES_VAR)
#
# Sets NAMES_VAR to the table's names, top row first, and for each name N the
# variable GLYPHORA_LINKS_N to the names its row allows, in the caller's scope.
function(glyphora_read_layer_table file names_var)
    file(STRINGS "${file}" lines)
    set(names "")
    set(inside FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^<!-- links: begin")
            set(inside TRUE)
        elseif(line MATCHES "^<!-- links: end")
            set(inside FALSE)
        elseif(inside AND line MATCHES "^\\| `([^`]+)` \\|(.*)\\|[ ]*$")
            set(name "${CMAKE_MATCH_1}")
            string(REGEX MATCHALL "`[^`]+`" allowed "${CMAKE_MATCH_2}")
            string(REPLACE "`" "" allowed "${allowed}")
            list(APPEND names "${name}")
            set(GLYPHORA_LINKS_${name} "${allowed}" PARENT_SCOPE)
        endif()
    endforeach()
    if(NOT names)
        message(FATAL_ERROR "${file} holds no table of links between <!-- links: begin --> "
                            "and <!-- links: end -->")
    endif()
    set(${names_var} "${names}" PARENT_SCOPE)
endfunction()

# glyphora_layer_link_problems(OUT_VAR NAMES LIBRARIES EDGES)
#
# NAMES is the table's names top row first, with GLYPHORA_LINKS_N set for
# each; LIBRARIES the names of the libraries the build made; EDGES the links
# found, each "FROM>TO". OUT_VAR gets one line for each thing wrong, or
# nothing. Kept apart from the targets so that the tests can give it a table
# and links of their own.
function(glyphora_layer_link_problems out_var names libraries edges)
    set(problems "")
    set(above "")
    foreach(name IN LISTS names)
        foreach(allowed IN LISTS GLYPHORA_LINKS_${name})
            if(NOT allowed MATCHES "::" AND NOT allowed IN_LIST above)
                string(APPEND problems "the table lets ${name} link ${allowed}, which is not "
                       "a row above it\n")
            endif()
        endforeach()
        list(APPEND above "${name}")
    endforeach()
    foreach(library IN LISTS libraries)
        if(NOT library IN_LIST names)
            string(APPEND problems "the library ${library} has no row in the table of links\n")
        endif()
    endforeach()
    foreach(edge IN LISTS edges)
        string(REPLACE ">" ";" ends "${edge}")
        list(GET ends 0 from)
        list(GET ends 1 to)
        if(NOT to IN_LIST GLYPHORA_LINKS_${from})
            string(APPEND problems "${from} links ${to}, which its row in the table of links "
                   "does not allow\n")
        endif()
    endforeach()
    set(${out_var} "${problems}" PARENT_SCOPE)
endfunction()

# The checked name of one entry of a target's link libraries, or nothing for
# an entry that is not checked.
function(glyphora_linked_name out_var item)
    set(name "")
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(item "${CMAKE_MATCH_1}")
    endif()
    if(item MATCHES "^glyphora(::|_)(.+)$")
        set(name "${CMAKE_MATCH_2}")
    elseif(item MATCHES "^Qt6?::")
        set(name "${item}")
    endif()
    set(${out_var} "${name}" PARENT_SCOPE)
endfunction()

# Checks every library made by glyphora_add_layer and every program named in
# the table; call once, after all of them are made.
function(glyphora_check_layer_links)
    glyphora_read_layer_table("${GLYPHORA_LAYER_TABLE_FILE}" names)
    get_property(libraries GLOBAL PROPERTY GLYPHORA_LAYERS)
    set(targets "")
    foreach(library IN LISTS libraries)
        list(APPEND targets "${library}|glyphora_${library}")
    endforeach()
    foreach(name IN LISTS names)
        if(NOT name IN_LIST libraries AND TARGET "${name}")
            list(APPEND targets "${name}|${name}")
        endif()
    endforeach()
    set(edges "")
    foreach(entry IN LISTS targets)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 name)
        list(GET entry 1 target)
        get_target_property(type ${target} TYPE)
        set(items "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(items ${target} LINK_LIBRARIES)
        endif()
        get_target_property(interface_items ${target} INTERFACE_LINK_LIBRARIES)
        foreach(item IN LISTS items interface_items)
            glyphora_linked_name(linked "${item}")
            if(linked)
                list(APPEND edges "${name}>${linked}")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES edges)
    glyphora_layer_link_problems(problems "${names}" "${libraries}" "${edges}")
    if(problems)
        message(FATAL_ERROR "The links between the libraries break the table of links in "
                            "docs/ARCHITECTURE.md:\n${problems}")
    endif()
endfunction()
