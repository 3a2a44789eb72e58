# What a Linux installation holds besides the programs (each folder installs
# its own program, desktop entry and icons), and the Debian package of it all:
#   cmake -S . -B build-package -DCMAKE_INSTALL_PREFIX=/usr && cpack --config ...
# scripts/package-deb.sh does both.

# Manual pages, compressed as Debian keeps them (gzip -9n: no name, no time).
set(GLYPHORA_MANUALS glyphora-cli glyphora-module-sim)
if(GLYPHORA_BUILD_WINDOW)
    list(APPEND GLYPHORA_MANUALS glyphora)
endif()
set(compressed "")
foreach(manual IN LISTS GLYPHORA_MANUALS)
    set(source "${PROJECT_SOURCE_DIR}/docs/man/${manual}.1")
    set(output "${CMAKE_BINARY_DIR}/man/${manual}.1.gz")
    add_custom_command(OUTPUT "${output}"
                       COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
                       COMMAND gzip -9n -c "${source}" > "${output}"
                       DEPENDS "${source}" VERBATIM)
    list(APPEND compressed "${output}")
endforeach()
add_custom_target(glyphora_manuals ALL DEPENDS ${compressed})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in Debian's machine-readable form and the changelog, compressed
# the same way (a native package's changelog.gz).
set(changelog "${CMAKE_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
                   COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/doc"
                   COMMAND gzip -9n -c "${PROJECT_SOURCE_DIR}/packaging/debian/changelog"
                           > "${changelog}"
                   DEPENDS "${PROJECT_SOURCE_DIR}/packaging/debian/changelog" VERBATIM)
add_custom_target(glyphora_changelog ALL DEPENDS "${changelog}")
install(FILES packaging/debian/copyright "${changelog}" DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES cli/completion/glyphora-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(GLYPHORA_BUILD_WINDOW)
    install(FILES app/res/io.github.glyphora.glyphora.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(GLYPHORA_PACKAGE_MAINTAINER "Glyphora maintainers <noreply@glyphora.github.io>"
    CACHE STRING "The Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Glyphora prepares pictures for a 128 x 64 monochrome OLED display module and\n"
    "stores them in the module's 512 picture pages over a serial line: a window\n"
    "program (glyphora) with a magnified canvas, a command-line tool\n"
    "(glyphora-cli) for scripts, and a virtual module (glyphora-module-sim) to\n"
    "try everything without hardware.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# What strip leaves and Debian's packages do without: the compilers' notes.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripPackageNotes.cmake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # glyphora_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GLYPHORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the libraries' packages, from dpkg-shlibdeps
# The picture readers' plugins, which no library links: WebP and TIFF, and SVG.
if(GLYPHORA_IMAGE_READERS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, libqt6svg6")
endif()
# The dialogs' Tahoma; without it the system's sans-serif stands in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
include(CPack)
