# Warning flags are set per target, so code we do not own (GoogleTest, Qt's
# generated sources) is not held to them.
function(glyphora_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(GLYPHORA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
