# Writes the desktop entry when installing, with the program where this install puts it:
# PLIM_DESKTOP_TEMPLATE becomes PLIM_DESKTOP_ENTRY, "@PLIM_DESKTOP_EXEC@" the program's path under
# CMAKE_INSTALL_PREFIX and PLIM_BIN_DIR (never under DESTDIR: a staged install is run from the
# prefix).
if(IS_ABSOLUTE "${PLIM_BIN_DIR}")
    set(program "${PLIM_BIN_DIR}/plim")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${PLIM_BIN_DIR}/plim")
endif()
get_filename_component(program "${program}" ABSOLUTE)

# The entry's command line: a path holding a character it reserves goes in double quotes, inside
# which '"', '`', '$' and '\' take a backslash; the entry's text then doubles every backslash.
# A '%' is written "%%" everywhere.
if(program MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" program "${program}")
    foreach(reserved "\"" "`" "$")
        string(REPLACE "${reserved}" "\\${reserved}" program "${program}")
    endforeach()
    string(REPLACE "\\" "\\\\" program "\"${program}\"")
endif()
string(REPLACE "%" "%%" PLIM_DESKTOP_EXEC "${program}")
configure_file("${PLIM_DESKTOP_TEMPLATE}" "${PLIM_DESKTOP_ENTRY}" @ONLY)
