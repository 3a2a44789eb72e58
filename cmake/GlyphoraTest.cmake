include(GoogleTest)

# A Windows build made on Linux runs its tests under Wine, which sees the
# Linux file system as drive Z:.
set(GLYPHORA_TEST_PATH_PREFIX "")
if(WIN32 AND CMAKE_HOST_UNIX)
    set(GLYPHORA_TEST_PATH_PREFIX "Z:")
endif()
# Tests are listed when CTest runs (through Wine for a cross-build), not
# when they are built, so the build itself needs no Wine.
set(GLYPHORA_TEST_DISCOVERY POST_BUILD)
if(CMAKE_CROSSCOMPILING)
    set(GLYPHORA_TEST_DISCOVERY PRE_TEST)
endif()

# The tests run the virtual module's line this many times faster than the
# module's pace (GLYPHORA_LINE_SPEED_UP, protocol/CLineTiming.h), both sides
# alike: the programs and the virtual module take it from the environment.
# The few tests that check the line's own times ask for the module's pace.
# A Windows port keeps the module's pace, so its tests get none.
set(GLYPHORA_TEST_LINE_SPEED_UP 20 CACHE STRING
    "How many times faster than the module the tests run the virtual module's line")
set(GLYPHORA_TEST_ENVIRONMENT "GLYPHORA_LINE_SPEED_UP=${GLYPHORA_TEST_LINE_SPEED_UP}")
if(WIN32)
    set(GLYPHORA_TEST_ENVIRONMENT "")
endif()

# glyphora_add_test(NAME [SERIAL] [QT] SOURCES <files...> [LIBS <targets...>])
# One test executable per area, linked with the layers it tests and the shared
# test support; each GoogleTest case becomes a CTest test. SERIAL: its cases
# share a device and run one at a time. QT: its files include Qt's widgets and
# QtTest, which its precompiled header holds then.
function(glyphora_add_test name)
    cmake_parse_arguments(ARG "SERIAL;QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE glyphora::test_support GTest::gtest GTest::gtest_main
                          ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        GLYPHORA_BMPSUITE_DIR="${GLYPHORA_TEST_PATH_PREFIX}${GLYPHORA_BMPSUITE_DIR}"
        GLYPHORA_TEST_DATA_DIR="${GLYPHORA_TEST_PATH_PREFIX}${PROJECT_SOURCE_DIR}/tests/data")
    glyphora_set_warnings(${name})
    set(kind plain)
    if(ARG_QT)
        set(kind widgets)
    elseif(ARG_LIBS MATCHES "Qt6::")
        set(kind qt)
    endif()
    glyphora_precompile_test(${name} ${kind})
    # Only properties with a value: an empty one would drop out of the list
    # and take the next property's name as its value (SERIAL lost on Windows).
    set(properties TIMEOUT 300)
    if(GLYPHORA_TEST_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${GLYPHORA_TEST_ENVIRONMENT}")
    endif()
    if(ARG_SERIAL)
        list(APPEND properties RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${GLYPHORA_TEST_DISCOVERY}
                         PROPERTIES ${properties})
endfunction()
