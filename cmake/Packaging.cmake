# Desktop integration and the Debian package. Included last, once every program target exists.
# glimmora gets a desktop entry, an AppStream metainfo file and the icon in hicolor, all named
# after its reverse-DNS id (the name it passes to QGuiApplication::setDesktopFileName).
include(GNUInstallDirs)

set(GLIMMORA_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
set(GLIMMORA_ICON_NAME org.lumorasoftware.Glimmora) # also the desktop id

install(FILES ${GLIMMORA_DESKTOP_DIR}/${GLIMMORA_ICON_NAME}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release in the metainfo file is the project's version.
configure_file(${GLIMMORA_DESKTOP_DIR}/${GLIMMORA_ICON_NAME}.metainfo.xml
               ${PROJECT_BINARY_DIR}/desktop/${GLIMMORA_ICON_NAME}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${GLIMMORA_ICON_NAME}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GLIMMORA_DESKTOP_DIR}/icons/${GLIMMORA_ICON_NAME}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${GLIMMORA_DESKTOP_DIR}/icons/${size}/${GLIMMORA_ICON_NAME}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The earlier edition installs its program and entry itself (early/app) and shows this icon.

# The changelog's newest entry names the version being built, so the package, --version and
# the AppStream release cannot drift apart unnoticed.
set(GLIMMORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
file(STRINGS ${GLIMMORA_PACKAGING_DIR}/changelog changelog_head LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT changelog_head MATCHES "^glimmora \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}', not version ${PROJECT_VERSION}")
endif()

# Manual pages and the changelog are installed compressed (gzip -9n: no name or time stamp
# inside, so a rebuild gives the same bytes).
set(compressed_docs)
foreach(doc glimmora.1 glimmora-early.1 changelog)
  set(copy ${PROJECT_BINARY_DIR}/packaging/${doc})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${GLIMMORA_PACKAGING_DIR}/${doc} ${copy}
                     COMMAND gzip -9nf ${copy}
                     DEPENDS ${GLIMMORA_PACKAGING_DIR}/${doc} VERBATIM)
  list(APPEND compressed_docs ${copy}.gz)
endforeach()
add_custom_target(glimmora_compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${PROJECT_BINARY_DIR}/packaging/glimmora.1.gz ${PROJECT_BINARY_DIR}/packaging/glimmora-early.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${GLIMMORA_PACKAGING_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimmora) # the package's name, as Debian wants

# cpack -G DEB (scripts/package.sh). dpkg-shlibdeps adds the linked libraries (Qt 6, libcurl,
# SQLite, X11 and XScreenSaver) with their versions; the list names what is loaded at run time
# instead: the Qt platform and image plugins and the fonts the controls draw with.
set(CPACK_PACKAGE_NAME glimmora)
set(CPACK_PACKAGE_VENDOR LumoraSoftware)
set(CPACK_PACKAGE_CONTACT "LumoraSoftware <glimmora@lumorasoftware.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shows random pictures from the Lightshot screenshot service")
# The extended description, under the summary that cpack puts first (it indents the lines;
# Debian wants them under 80 characters).
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Glimmora draws a random six-character code, fetches the public page of that"
  "code from the Lightshot screenshot service (prnt.sc) over HTTPS, takes the"
  "picture address from the page, downloads the picture in the background and"
  "shows it scaled to the window. It keeps a history and a list of favorites,"
  "saves pictures to the Downloads folder, opens them in the web browser, copies"
  "their links, and offers a full-screen slideshow, a grid of six pictures and a"
  "light and a dark look."
  "."
  "Besides prnt.sc and the picture hosts its pages point to, the program talks"
  "only to the desktop: over the session bus for the accent colour (settings"
  "portal) and, on Wayland, for the idle time."
  "."
  "The package also holds glimmora-early, the program's earlier edition.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-dejavu-core, fonts-open-sans, fonts-noto-color-emoji, fonts-material-design-icons-iconfont")
# Noto Sans Symbols2 draws the earlier edition's copy glyph (U+1F5D0), which no other font here has.
# qt6-wayland lets Qt run the programs as native Wayland clients.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, qt6-wayland")
include(CPack)
