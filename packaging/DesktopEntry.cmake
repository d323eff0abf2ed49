# Writes the desktop entry for the launcher at ${ORVANTEL_LAUNCHER}: `orvantel_desktop_entry(<template>
# <output>)`. Used at configure time for the build tree's copy and at install time for the real prefix.

# The Exec value: the launcher's full path in double quotes, with the characters that stay special
# inside them ("`$\) escaped, "%" doubled as field codes demand, and every backslash doubled once more
# because the value is a desktop-entry string.
function(orvantel_desktop_exec launcher result)
    if(launcher MATCHES "[\n\r]")
        message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${launcher}")
    endif()
    set(exec "${launcher}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "%" "%%" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(${result} "${exec}" PARENT_SCOPE)
endfunction()

function(orvantel_desktop_entry template output launcher)
    orvantel_desktop_exec("${launcher}" ORVANTEL_DESKTOP_EXEC)
    configure_file("${template}" "${output}" @ONLY)
endfunction()
