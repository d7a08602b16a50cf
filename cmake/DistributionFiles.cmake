# What a Linux distribution expects beside the game: the studio's identity taken from the deployment
# settings, the AppStream metainfo, the icon as a 256 px PNG, the man page made from the game's own
# --help (so the two never drift), and the Debian changelog and copyright each package carries.
find_program(SPIRALRUN_HELP2MAN help2man REQUIRED)
find_program(SPIRALRUN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SPIRALRUN_GZIP gzip REQUIRED)

set(SPIRALRUN_VENDOR Halvex)
# No licence has been granted to anyone: the game is the studio's own.
set(SPIRALRUN_LICENSE LicenseRef-proprietary)
set(SPIRALRUN_COMPONENTS game dev)
set(SPIRALRUN_PACKAGES spiralrun spiralrun-dev)
set(spiralrun_dist ${PROJECT_SOURCE_DIR}/dist)

# The homepage is the deployment's share link; the AppStream id is its domain reversed.
file(READ ${PROJECT_SOURCE_DIR}/assets/config/deployment.json spiralrun_deployment)
string(JSON SPIRALRUN_HOMEPAGE GET "${spiralrun_deployment}" shareURL)
if(NOT SPIRALRUN_HOMEPAGE MATCHES "^https://([a-z0-9.-]+)(/.*)?$")
  message(FATAL_ERROR "assets/config/deployment.json: shareURL ${SPIRALRUN_HOMEPAGE} is not an https address")
endif()
string(REPLACE "." ";" spiralrun_domain_labels "${CMAKE_MATCH_1}")
list(REVERSE spiralrun_domain_labels)
list(JOIN spiralrun_domain_labels "." spiralrun_reversed_domain)
set(SPIRALRUN_APPSTREAM_ID ${spiralrun_reversed_domain}.spiralrun)
set(SPIRALRUN_CONTACT "${SPIRALRUN_VENDOR} <packages@${CMAKE_MATCH_1}>")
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
set(SPIRALRUN_METAINFO ${spiralrun_generated}/${SPIRALRUN_APPSTREAM_ID}.metainfo.xml)
configure_file(${spiralrun_dist}/linux/spiralrun.metainfo.xml.in ${SPIRALRUN_METAINFO} @ONLY)

set(SPIRALRUN_ICON_PNG ${spiralrun_generated}/256/spiralrun.png)
add_custom_command(OUTPUT ${SPIRALRUN_ICON_PNG}
  COMMAND ${SPIRALRUN_RSVG_CONVERT} --width 256 --height 256 --output ${SPIRALRUN_ICON_PNG}
    ${spiralrun_dist}/linux/spiralrun.svg
  DEPENDS ${spiralrun_dist}/linux/spiralrun.svg
  COMMENT "Rendering the 256 px icon")

# help2man reads --help and --version; it knows the files and environment headings of the help, and
# the exit status one is made a section of its own. The date is the changelog's, so a rebuild makes
# the same page.
string(REGEX MATCH "  ([A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [+-][0-9]+)$" spiralrun_changelog_date
  "${spiralrun_changelog_signature}")
execute_process(COMMAND date --date "${CMAKE_MATCH_1}" +%s OUTPUT_VARIABLE SPIRALRUN_RELEASE_EPOCH
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(SPIRALRUN_MANPAGE ${spiralrun_generated}/spiralrun.6.gz)
add_custom_command(OUTPUT ${SPIRALRUN_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SPIRALRUN_RELEASE_EPOCH} ${SPIRALRUN_HELP2MAN} --no-info
    --section 6 --name "ride an endless curving tube" --output ${spiralrun_generated}/spiralrun.6
    $<TARGET_FILE:spiralrun>
  COMMAND sed -i -e "s/^\\.SS \"Exit status:\"$/.SH \"EXIT STATUS\"/" ${spiralrun_generated}/spiralrun.6
  COMMAND ${SPIRALRUN_GZIP} -9nf ${spiralrun_generated}/spiralrun.6
  DEPENDS spiralrun
  COMMENT "Making the man page from spiralrun --help"
  VERBATIM)

set(SPIRALRUN_CHANGELOG ${spiralrun_generated}/changelog.Debian.gz)
add_custom_command(OUTPUT ${SPIRALRUN_CHANGELOG}
  COMMAND ${SPIRALRUN_GZIP} -9n -c ${spiralrun_dist}/debian/changelog > ${SPIRALRUN_CHANGELOG}
  DEPENDS ${spiralrun_dist}/debian/changelog)

add_custom_target(spiralrun_distribution_files ALL DEPENDS ${SPIRALRUN_ICON_PNG} ${SPIRALRUN_MANPAGE}
  ${SPIRALRUN_CHANGELOG})
