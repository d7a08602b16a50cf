# The studio's identity, taken from the deployment settings: the homepage is the share link, and the
# app id (AppStream, the desktop entry, the icons, the window class) is its domain reversed. Changing
# shareURL in assets/config/deployment.json changes them all.
set(SPIRALRUN_VENDOR Halvex)
file(READ ${PROJECT_SOURCE_DIR}/assets/config/deployment.json spiralrun_deployment)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/config/deployment.json)
string(JSON SPIRALRUN_HOMEPAGE GET "${spiralrun_deployment}" shareURL)
if(NOT SPIRALRUN_HOMEPAGE MATCHES "^https://([a-z0-9.-]+)(/.*)?$")
  message(FATAL_ERROR "assets/config/deployment.json: shareURL ${SPIRALRUN_HOMEPAGE} is not an https address")
endif()
set(SPIRALRUN_DOMAIN ${CMAKE_MATCH_1})
string(REPLACE "." ";" spiralrun_domain_labels "${SPIRALRUN_DOMAIN}")
list(REVERSE spiralrun_domain_labels)
list(JOIN spiralrun_domain_labels "." spiralrun_reversed_domain)
set(SPIRALRUN_APP_ID ${spiralrun_reversed_domain}.spiralrun)
