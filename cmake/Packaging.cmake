# Install tree and the Debian package: both programs, the desktop entry, the
# icon, the manual pages, the README and the sample files.
include(GNUInstallDirs)

install(TARGETS chanxref-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET chanxref)
  install(TARGETS chanxref RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES packaging/chanxref.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/chanxref.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/chanxref.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

foreach(page chanxref chanxref-cli)
  configure_file(packaging/${page}.1 ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME chanxref)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "chanxref developers")
set(CPACK_PACKAGE_CONTACT "chanxref developers <chanxref@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "cross-reference HDHomeRun and Sage channel scans with Zap2It listings")
set(CPACK_PACKAGE_DESCRIPTION
    "chanxref reads the text files that the Sage recorder, SiliconDust HDHomeRun tuners and
Zap2It listings leave on disk and prints cross-referenced tables of channels, stations and
lineups. It ships a Qt window (chanxref) and a command-line companion (chanxref-cli).")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "chanxref developers <chanxref@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
