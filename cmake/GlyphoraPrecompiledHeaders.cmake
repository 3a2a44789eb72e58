# Precompiled headers: the large headers that most files of a target include,
# read once instead of once per file. Qt's widgets for the window's layers;
# GoogleTest for the test executables, with Qt's widgets and QtTest for those
# of the window. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.
# (Not QApplication: it declares X11's Display, which a member's name would
# shadow in a file that does not include it.)
set(GLYPHORA_QT_PRECOMPILED_HEADERS
    <QDialog> <QImage> <QLabel> <QLineEdit> <QMenu> <QMenuBar> <QPainter> <QPushButton>
    <QSettings> <QString> <QTimer> <QWidget>)

# glyphora_precompile_qt(TARGET): Qt's widget headers for a library of the window.
function(glyphora_precompile_qt target)
    target_precompile_headers(${target} PRIVATE ${GLYPHORA_QT_PRECOMPILED_HEADERS})
endfunction()

# glyphora_precompile_test(TARGET KIND): GoogleTest's headers for a test
# executable, and with KIND widgets Qt's widget and test headers too. A
# precompiled header is used only with the flags and macros it was made with:
# the executables of kind plain share one, made by the first of them, and so
# do those of kind qt (linked with Qt, which adds -fPIC); one of kind widgets
# has its own (QtTest takes the executable's folder as a macro).
function(glyphora_precompile_test target kind)
    if(kind STREQUAL "widgets")
        target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${GLYPHORA_QT_PRECOMPILED_HEADERS}
                                  <QTest>)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY GLYPHORA_PRECOMPILED_TEST_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
        set_property(GLOBAL PROPERTY GLYPHORA_PRECOMPILED_TEST_${kind} ${target})
    endif()
endfunction()
