# Brings the desktop's databases up to date after an install that is used where it lands (no
# DESTDIR: a package's staged files are taken up by its own triggers), so that a file manager
# knows campaign files and offers Plim for them at once: the MIME database, the table of the
# programs for each MIME type, and an icon cache that is already there. A missing tool is passed
# over; one that fails only says so. PLIM_DATA_DIR is the data folder under the prefix.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
if(IS_ABSOLUTE "${PLIM_DATA_DIR}")
    set(data_dir "${PLIM_DATA_DIR}")
else()
    get_filename_component(data_dir "${CMAKE_INSTALL_PREFIX}/${PLIM_DATA_DIR}" ABSOLUTE)
endif()

# Runs the tool on the folder with the options given before it, when the tool is there.
function(plim_refresh tool folder)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        return()
    endif()
    message(STATUS "Updating: ${folder}")
    execute_process(COMMAND ${found_${tool}} ${ARGN} ${folder} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(WARNING "${tool} ${folder} failed (${result}): run it again once the install is "
                        "done, or the desktop may not know Plim's campaign files")
    endif()
endfunction()

plim_refresh(update-mime-database "${data_dir}/mime")
plim_refresh(update-desktop-database "${data_dir}/applications")
if(EXISTS "${data_dir}/icons/hicolor/icon-theme.cache")
    plim_refresh(gtk-update-icon-cache "${data_dir}/icons/hicolor" -q -t)
endif()
