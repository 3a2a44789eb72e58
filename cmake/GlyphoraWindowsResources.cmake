# The Windows resources of a program (app/res/windows): its version
# information, the program's icons 128 and 129 as .ico files of every size of
# app/res (packed by app/res/windows/make-ico.py at build time), and its application manifest
# (per-monitor DPI awareness, common controls 6, run as the user).
#   glyphora_add_windows_resources(TARGET "File description")
set(GLYPHORA_COPYRIGHT "Copyright (C) 2026 the Glyphora developers"
    CACHE STRING "The programs' copyright line")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(glyphora_add_windows_resources target description)
    set(res ${PROJECT_SOURCE_DIR}/app/res)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
    foreach(icon 128 129)
        file(GLOB pictures ${res}/icon${icon}-*.png)
        list(SORT pictures COMPARE NATURAL)
        add_custom_command(OUTPUT ${out}/icon${icon}.ico
                           COMMAND Python3::Interpreter ${res}/windows/make-ico.py ${out}/icon${icon}.ico
                                   ${pictures}
                           DEPENDS ${pictures} ${res}/windows/make-ico.py VERBATIM)
    endforeach()
    set(GLYPHORA_RC_TARGET ${target})
    set(GLYPHORA_RC_DESCRIPTION "${description}")
    set(GLYPHORA_RC_ICON128 ${out}/icon128.ico)
    set(GLYPHORA_RC_ICON129 ${out}/icon129.ico)
    set(GLYPHORA_RC_MANIFEST ${out}/${target}.manifest)
    configure_file(${res}/windows/program.manifest.in ${out}/${target}.manifest @ONLY)
    configure_file(${res}/windows/program.rc.in ${out}/${target}.rc @ONLY)
    set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS
        "${out}/icon128.ico;${out}/icon129.ico;${out}/${target}.manifest")
    target_sources(${target} PRIVATE ${out}/${target}.rc)
endfunction()
