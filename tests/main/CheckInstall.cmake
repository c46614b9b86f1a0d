# Installs the build into temporary prefixes and checks what lands there: the program, its guide,
# the desktop entry, the icon in the hicolor theme and the MIME type of campaign files; with the
# desktop's tools where they are, that the entry is valid and that the desktop's databases list
# Plim for ".duv" files.
#   cmake -DBUILD_DIR=<build folder> -DWORK_DIR=<scratch folder> -P CheckInstall.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# Runs cmake --install into the prefix, with DESTDIR as given (empty: none).
function(install_into prefix destdir)
    if(destdir STREQUAL "")
        set(env -E env --unset=DESTDIR)
    else()
        set(env -E env DESTDIR=${destdir})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} ${env} ${CMAKE_COMMAND} --install ${BUILD_DIR}
                            --prefix ${prefix}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        fail("cmake --install --prefix ${prefix} failed:\n${output}")
    endif()
endfunction()

# Reads the desktop entry; entry_value then gives the value of one of its keys. The values are
# compared as text: they hold ";", which CMake's lists would take apart.
function(read_entry path)
    if(NOT EXISTS "${path}")
        fail("no desktop entry at ${path}")
    endif()
    file(READ "${path}" text)
    if(NOT text MATCHES "^\\[Desktop Entry\\]\n")
        fail("the entry does not start with its group: ${text}")
    endif()
    set(entry_text "${text}" PARENT_SCOPE)
endfunction()

# Fails unless the entry read last gives the key exactly the value.
function(expect_entry key value)
    if(NOT entry_text MATCHES "\n${key}=([^\n]*)\n")
        fail("the entry has no ${key}")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL value)
        fail("the entry's ${key} is '${CMAKE_MATCH_1}', not '${value}'")
    endif()
endfunction()

# The width and height a PNG file's header gives.
function(png_size path width_var height_var)
    file(READ "${path}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        fail("${path} is not a PNG file")
    endif()
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    set(${width_var} ${width} PARENT_SCOPE)
    set(${height_var} ${height} PARENT_SCOPE)
endfunction()

# Fails unless the file holds the text.
function(expect_contains path part)
    if(NOT EXISTS "${path}")
        fail("no file at ${path}")
    endif()
    file(READ "${path}" text)
    string(FIND "${text}" "${part}" at)
    if(at LESS 0)
        fail("${path} lacks ${part}:\n${text}")
    endif()
endfunction()

# Where the tool that writes one of the desktop's databases is installed (the install ran it), the
# database holds the text.
function(check_database tool path part)
    find_program(found_${tool} ${tool})
    if(found_${tool})
        expect_contains("${path}" "${part}")
    else()
        message(STATUS "${tool} is not installed: ${path} is not checked")
    endif()
endfunction()

# An install used where it lands, into a prefix whose path needs quoting on the entry's command
# line.
set(prefix "${WORK_DIR}/opt/plim (test)")
install_into("${prefix}" "")
set(share "${prefix}/share")

if(NOT EXISTS "${prefix}/bin/plim" OR IS_DIRECTORY "${prefix}/bin/plim")
    fail("no program at ${prefix}/bin/plim")
endif()
if(NOT EXISTS "${share}/plim/plim-guide.html")
    fail("no user guide at ${share}/plim/plim-guide.html")
endif()

read_entry("${share}/applications/plim.desktop")
expect_entry(Type "Application")
expect_entry(Name "Plim")
expect_entry(Icon "plim")
expect_entry(Terminal "false")
expect_entry(Categories "Office;")
expect_entry(MimeType "application/x-plim-campaign;")
expect_entry(Exec "\"${prefix}/bin/plim\" %f")
if(NOT entry_text MATCHES "\nComment=[^\n]")
    fail("the entry has no Comment")
endif()

# The icon at every size the build drew, each PNG file as large as its folder says.
file(GLOB icon_folders LIST_DIRECTORIES true RELATIVE "${share}/icons/hicolor"
     "${share}/icons/hicolor/*")
set(sizes "")
foreach(folder ${icon_folders})
    if(NOT folder MATCHES "^([0-9]+)x([0-9]+)$")
        continue()
    endif()
    set(size ${CMAKE_MATCH_1})
    set(icon "${share}/icons/hicolor/${folder}/apps/plim.png")
    if(NOT EXISTS "${icon}")
        fail("no icon at ${icon}")
    endif()
    png_size("${icon}" width height)
    if(NOT width EQUAL size OR NOT height EQUAL size)
        fail("${icon} is ${width} x ${height}")
    endif()
    list(APPEND sizes ${size})
endforeach()
foreach(size 16 24 32 48 64 128 256)
    if(NOT size IN_LIST sizes)
        fail("no ${size} x ${size} icon among the sizes ${sizes}")
    endif()
endforeach()

foreach(part [[<mime-type type="application/x-plim-campaign">]] [[<glob pattern="*.duv"/>]])
    expect_contains("${share}/mime/packages/plim.xml" "${part}")
endforeach()

# The desktop's own tools, where they are: the entry's syntax, and the databases the install
# brought up to date.
find_program(validate desktop-file-validate)
if(validate)
    execute_process(COMMAND ${validate} "${share}/applications/plim.desktop"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "")
        fail("desktop-file-validate (${result}):\n${output}")
    endif()
else()
    message(STATUS "desktop-file-validate is not installed: the entry's syntax is not checked")
endif()
check_database(update-mime-database "${share}/mime/globs2"
               ":application/x-plim-campaign:*.duv")
check_database(update-desktop-database "${share}/applications/mimeinfo.cache"
               "application/x-plim-campaign=plim.desktop;")

# A staged install (a package's): the entry names the program in the prefix, not in the stage,
# and the databases are left to the package.
set(stage "${WORK_DIR}/stage")
install_into("/usr" "${stage}")
read_entry("${stage}/usr/share/applications/plim.desktop")
expect_entry(Exec "/usr/bin/plim %f")
foreach(made "${stage}/usr/share/mime/globs2" "${stage}/usr/share/applications/mimeinfo.cache")
    if(EXISTS "${made}")
        fail("a staged install made ${made}")
    endif()
endforeach()
foreach(file bin/plim share/plim/plim-guide.html share/mime/packages/plim.xml
             share/icons/hicolor/48x48/apps/plim.png)
    if(NOT EXISTS "${stage}/usr/${file}")
        fail("the staged install lacks ${file}")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "installed: ${sizes}")
