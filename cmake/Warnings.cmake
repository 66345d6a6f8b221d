# Strict warnings for our own targets only; third-party headers come in as system includes.
# The presets turn every warning into an error (CMAKE_COMPILE_WARNING_AS_ERROR).
function(vantorix_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic
        -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast
        -Wconversion -Wsign-conversion)
endfunction()
