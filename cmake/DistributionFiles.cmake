# What a Linux distribution expects beside the game, named by the app id (cmake/Identity.cmake): the
# desktop entry and the AppStream metainfo in the game's languages, the icon as PNGs of the theme's
# sizes, the man page made from the game's own --help (so the two never drift), and the Debian
# changelog and copyright each package carries.
find_program(SPIRALRUN_HELP2MAN help2man REQUIRED)
find_program(SPIRALRUN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SPIRALRUN_GZIP gzip REQUIRED)

# No licence has been granted to anyone: the game is the studio's own.
set(SPIRALRUN_LICENSE LicenseRef-proprietary)
set(SPIRALRUN_COMPONENTS game dev)
set(SPIRALRUN_PACKAGES spiralrun spiralrun-dev)
set(spiralrun_dist ${PROJECT_SOURCE_DIR}/dist)
set(SPIRALRUN_CONTACT "${SPIRALRUN_VENDOR} <packages@${SPIRALRUN_DOMAIN}>")
set(SPIRALRUN_SCREENSHOTS_URL ${SPIRALRUN_HOMEPAGE}/screenshots)

# The changelog's and the metainfo's newest entries name this version, or the packages would lie.
file(STRINGS ${spiralrun_dist}/debian/changelog spiralrun_changelog_top LIMIT_COUNT 1)
if(NOT spiralrun_changelog_top MATCHES "^spiralrun \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "dist/debian/changelog: the newest entry is not for version ${PROJECT_VERSION}-N: "
    "${spiralrun_changelog_top}")
endif()
set(SPIRALRUN_DEBIAN_REVISION ${CMAKE_MATCH_1})
file(STRINGS ${spiralrun_dist}/debian/changelog spiralrun_changelog_signature REGEX "^ -- " LIMIT_COUNT 1)
file(READ ${spiralrun_dist}/linux/spiralrun.metainfo.xml.in spiralrun_metainfo_template)
if(NOT spiralrun_metainfo_template MATCHES "<release version=\"([^\"]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/linux/spiralrun.metainfo.xml.in: the first release is not ${PROJECT_VERSION}")
endif()

set(spiralrun_generated ${PROJECT_BINARY_DIR}/dist)
include(${CMAKE_CURRENT_LIST_DIR}/StoreTexts.cmake)
set(SPIRALRUN_DESKTOP_ENTRY ${spiralrun_generated}/${SPIRALRUN_APP_ID}.desktop)
configure_file(${spiralrun_dist}/linux/spiralrun.desktop.in ${SPIRALRUN_DESKTOP_ENTRY} @ONLY)
set(SPIRALRUN_METAINFO ${spiralrun_generated}/${SPIRALRUN_APP_ID}.metainfo.xml)
configure_file(${spiralrun_dist}/linux/spiralrun.metainfo.xml.in ${SPIRALRUN_METAINFO} @ONLY)

# The icon theme's sizes from 48 px, its minimum, beside the SVG.
set(SPIRALRUN_ICON_SIZES 48 64 128 256)
set(SPIRALRUN_ICON_PNGS)
foreach(size IN LISTS SPIRALRUN_ICON_SIZES)
  set(png ${spiralrun_generated}/icons/${size}x${size}/apps/${SPIRALRUN_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${SPIRALRUN_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${spiralrun_dist}/linux/spiralrun.svg
    DEPENDS ${spiralrun_dist}/linux/spiralrun.svg
    COMMENT "Rendering the ${size} px icon")
  list(APPEND SPIRALRUN_ICON_PNGS ${png})
endforeach()

# help2man reads --help and --version; it knows the files and environment headings of the help, and
# the exit status one is made a section of its own. The description's second half, the controls and
# SEE ALSO are written in dist/linux/spiralrun.h2m.in. The date is the changelog's, so a rebuild makes
# the same page.
string(REGEX MATCH "  ([A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [+-][0-9]+)$" spiralrun_changelog_date
  "${spiralrun_changelog_signature}")
execute_process(COMMAND date --date "${CMAKE_MATCH_1}" +%s OUTPUT_VARIABLE SPIRALRUN_RELEASE_EPOCH
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(SPIRALRUN_MANPAGE ${spiralrun_generated}/spiralrun.6.gz)
set(spiralrun_manpage_sections ${spiralrun_generated}/spiralrun.h2m)
configure_file(${spiralrun_dist}/linux/spiralrun.h2m.in ${spiralrun_manpage_sections} @ONLY)
add_custom_command(OUTPUT ${SPIRALRUN_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SPIRALRUN_RELEASE_EPOCH} ${SPIRALRUN_HELP2MAN} --no-info
    --section 6 --name "ride an endless curving tube" --include ${spiralrun_manpage_sections}
    --output ${spiralrun_generated}/spiralrun.6 $<TARGET_FILE:spiralrun>
  COMMAND sed -i -e "s/^\\.SS \"Exit status:\"$/.SH \"EXIT STATUS\"/" ${spiralrun_generated}/spiralrun.6
  COMMAND ${SPIRALRUN_GZIP} -9nf ${spiralrun_generated}/spiralrun.6
  DEPENDS spiralrun ${spiralrun_manpage_sections}
  COMMENT "Making the man page from spiralrun --help"
  VERBATIM)

set(SPIRALRUN_SERVER_MANPAGE ${spiralrun_generated}/spiralrun-server.8.gz)
set(spiralrun_server_manpage_sections ${spiralrun_generated}/spiralrun-server.h2m)
configure_file(${spiralrun_dist}/linux/spiralrun-server.h2m.in ${spiralrun_server_manpage_sections} @ONLY)
add_custom_command(OUTPUT ${SPIRALRUN_SERVER_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SPIRALRUN_RELEASE_EPOCH} ${SPIRALRUN_HELP2MAN} --no-info
    --section 8 --name "the game's verifying leaderboard server" --include ${spiralrun_server_manpage_sections}
    --output ${spiralrun_generated}/spiralrun-server.8 $<TARGET_FILE:spiralrun-server>
  COMMAND ${SPIRALRUN_GZIP} -9nf ${spiralrun_generated}/spiralrun-server.8
  DEPENDS spiralrun-server ${spiralrun_server_manpage_sections}
  COMMENT "Making the man page from spiralrun-server --help"
  VERBATIM)

set(SPIRALRUN_CHANGELOG ${spiralrun_generated}/changelog.Debian.gz)
add_custom_command(OUTPUT ${SPIRALRUN_CHANGELOG}
  COMMAND ${SPIRALRUN_GZIP} -9n -c ${spiralrun_dist}/debian/changelog > ${SPIRALRUN_CHANGELOG}
  DEPENDS ${spiralrun_dist}/debian/changelog)

add_custom_target(spiralrun_distribution_files ALL DEPENDS ${SPIRALRUN_ICON_PNGS} ${SPIRALRUN_MANPAGE}
  ${SPIRALRUN_SERVER_MANPAGE} ${SPIRALRUN_CHANGELOG})
