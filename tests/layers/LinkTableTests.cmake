# cmake -DTABLE_SCRIPT=cmake/GlyphoraLayerTable.cmake -P LinkTableTests.cmake
#
# The check of the links between libraries, on tables and links of its own:
# each case names the table's rows (NAME=ALLOWED,ALLOWED), the libraries the
# build made, the links found (FROM>TO) and the problems expected, one a line,
# in order ("" for none).
cmake_minimum_required(VERSION 3.25)
include("${TABLE_SCRIPT}")

set(failures 0)
function(check_case label rows libraries edges expected)
    set(names "")
    foreach(row IN LISTS rows)
        string(REPLACE "=" ";" fields "${row}")
        list(GET fields 0 name)
        list(LENGTH fields count)
        set(GLYPHORA_LINKS_${name} "")
        if(count GREATER 1)
            list(GET fields 1 allowed)
            string(REPLACE "," ";" GLYPHORA_LINKS_${name} "${allowed}")
        endif()
        list(APPEND names "${name}")
    endforeach()
    glyphora_layer_link_problems(problems "${names}" "${libraries}" "${edges}")
    if(NOT problems STREQUAL expected)
        message(SEND_ERROR "${label}:\n  expected:\n${expected}\n  found:\n${problems}")
    endif()
endfunction()

set(rows "protocol" "canvas=protocol" "modulemap=protocol" "playback=modulemap"
    "session=protocol" "cli=session,playback,Qt6::Core" "editor=canvas,Qt6::Widgets")
set(libs protocol canvas modulemap playback session cli editor)

check_case("links the table allows" "${rows}" "${libs}"
           "canvas>protocol;playback>modulemap;cli>session;cli>Qt6::Core;editor>Qt6::Widgets" "")
check_case("a layer linking one its row does not name" "${rows}" "${libs}"
           "playback>modulemap;playback>canvas"
           "playback links canvas, which its row in the table of links does not allow\n")
check_case("two layers linking each other" "${rows}" "${libs}" "cli>session;session>cli"
           "session links cli, which its row in the table of links does not allow\n")
check_case("a toolkit the row does not name" "${rows}" "${libs}" "canvas>Qt6::Gui"
           "canvas links Qt6::Gui, which its row in the table of links does not allow\n")
check_case("a library without a row" "${rows}" "${libs};sound" ""
           "the library sound has no row in the table of links\n")
check_case("a row allowing a layer below it" "protocol=canvas;canvas=protocol" "protocol;canvas" ""
           "the table lets protocol link canvas, which is not a row above it\n")
check_case("a row allowing itself" "protocol=protocol" "protocol" ""
           "the table lets protocol link protocol, which is not a row above it\n")

# The table as docs/ARCHITECTURE.md holds it reads, names in order.
glyphora_read_layer_table("${GLYPHORA_LAYER_TABLE_FILE}" names)
list(FIND names util util_index)
list(FIND names protocol protocol_index)
if(NOT util_index EQUAL 0 OR protocol_index LESS 0)
    message(SEND_ERROR "the table of docs/ARCHITECTURE.md reads as: ${names}")
endif()
glyphora_layer_link_problems(problems "${names}" "" "")
if(problems)
    message(SEND_ERROR "the table of docs/ARCHITECTURE.md itself: ${problems}")
endif()
