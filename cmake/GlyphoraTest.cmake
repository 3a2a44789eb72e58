include(GoogleTest)

# glyphora_add_test(NAME SOURCES <files...> [LIBS <targets...>])
# One test executable per area, linked with the layers it tests and the shared
# test support; each GoogleTest case becomes a CTest test.
function(glyphora_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE glyphora::test_support GTest::gtest GTest::gtest_main
                          ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        GLYPHORA_BMPSUITE_DIR="${GLYPHORA_BMPSUITE_DIR}"
        GLYPHORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    glyphora_set_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
