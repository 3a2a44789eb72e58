# Run by CPack on the staged files before it makes the package: takes out of
# every program and library the sections that strip leaves and that a
# program does not need, the compilers' identification (.comment) and the
# ABI note (.note), as Debian's own packages do (dh_strip).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46" AND NOT IS_SYMLINK "${file}") # ELF
        execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${file}"
                        RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "strip failed on ${file}")
        endif()
    endif()
endforeach()
