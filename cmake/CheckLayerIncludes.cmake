# cmake -DLIST=FILE -DSTAMP=FILE -P CheckLayerIncludes.cmake
#
# Fails when a file named in LIST (one path a line) includes a header by a
# path that goes up ("..") or starts at a root ("/x", "C:x"): such a path
# reaches any folder's headers past the include roots of the layers. Touches
# STAMP when every include names its header from a folder root.
file(STRINGS "${LIST}" files)
set(refusals "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
        if(path MATCHES "(^|[/\\\\])\\.\\.([/\\\\]|$)" OR path MATCHES "^[/\\\\]" OR
           path MATCHES "^[A-Za-z]:")
            string(APPEND refusals "${file}: #include \"${path}\" goes past the layers' "
                   "include roots; name the header from its folder (\"FOLDER/Header.h\")\n")
        endif()
    endforeach()
endforeach()
if(refusals)
    message(FATAL_ERROR "${refusals}")
endif()
file(TOUCH "${STAMP}")
