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

# glyphora_add_test(NAME [SERIAL] SOURCES <files...> [LIBS <targets...>])
# One test executable per area, linked with the layers it tests and the shared
# test support; each GoogleTest case becomes a CTest test. SERIAL: its cases
# share a device and run one at a time.
function(glyphora_add_test name)
    cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE glyphora::test_support GTest::gtest GTest::gtest_main
                          ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        GLYPHORA_BMPSUITE_DIR="${GLYPHORA_TEST_PATH_PREFIX}${GLYPHORA_BMPSUITE_DIR}"
        GLYPHORA_TEST_DATA_DIR="${GLYPHORA_TEST_PATH_PREFIX}${PROJECT_SOURCE_DIR}/tests/data")
    glyphora_set_warnings(${name})
    set(serial "")
    if(ARG_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${GLYPHORA_TEST_DISCOVERY}
                         PROPERTIES TIMEOUT 300 ${serial})
endfunction()
