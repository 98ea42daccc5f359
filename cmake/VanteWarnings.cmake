# Warnings of every target of the project. VANTE_WARNINGS_AS_ERRORS turns them into errors (CI).
set(VANTE_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual)

function(vante_set_warnings target)
    target_compile_options(${target} PRIVATE ${VANTE_WARNING_FLAGS})
    if(VANTE_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Generated sources (scanner, parser) keep the basic warnings only.
function(vante_relax_generated_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS
        "-Wno-conversion;-Wno-old-style-cast;-Wno-shadow;-Wno-sign-conversion;-Wno-unused-function;-Wno-pedantic")
endfunction()
