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

# cpack -G DEB (scripts/package.sh). dpkg-shlibdeps adds the linked libraries (Qt 6, libcurl,
# SQLite, X11 and XScreenSaver) with their versions; the list names what is loaded at run time
# instead: the Qt platform and image plugins and the fonts the controls draw with.
set(CPACK_PACKAGE_NAME glimmora)
set(CPACK_PACKAGE_VENDOR LumoraSoftware)
set(CPACK_PACKAGE_CONTACT "LumoraSoftware <glimmora@lumorasoftware.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shows random pictures from the Lightshot screenshot service")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-dejavu-core, fonts-open-sans, fonts-noto-color-emoji, fonts-material-design-icons-iconfont")
# Noto Sans Symbols2 draws the earlier edition's copy glyph (U+1F5D0), which no other font here has.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-core)
include(CPack)
