# Install tree and the Debian package: both programs, the desktop entry, the
# icon, the manual pages, the README, the sample files, the license, the
# Debian copyright file and the changelog.
include(GNUInstallDirs)

set(CPACK_PACKAGE_CONTACT "The chanxref developers <chanxref@example.org>")

install(TARGETS chanxref-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET chanxref)
  install(TARGETS chanxref RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES packaging/chanxref.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/chanxref.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/chanxref.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

# Manual pages and the changelog go in gzipped; -n leaves out the name and
# time, so the same sources give the same bytes.
find_program(CHANXREF_GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(gzipped "")
foreach(page chanxref chanxref-cli)
  configure_file(packaging/${page}.1 ${doc_dir}/${page}.1 @ONLY)
  list(APPEND gzipped ${doc_dir}/${page}.1.gz)
  install(FILES ${doc_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(CHANGELOG ${doc_dir}/changelog COPYONLY)
list(APPEND gzipped ${doc_dir}/changelog.gz)
foreach(gz ${gzipped})
  string(REGEX REPLACE "\\.gz$" "" plain ${gz})
  add_custom_command(OUTPUT ${gz} COMMAND ${CHANXREF_GZIP} -9nkf ${plain} DEPENDS ${plain} VERBATIM)
endforeach()
add_custom_target(chanxref_docs ALL DEPENDS ${gzipped})

# The copyright file in Debian's machine-readable format, from LICENSE: its
# copyright line, and the permission text as the license's paragraph (lines
# indented by one blank, empty lines written " .").
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
file(READ LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${license}")
set(CHANXREF_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${license}" "Permission" start)
string(SUBSTRING "${license}" ${start} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(CHANXREF_LICENSE_TEXT " ${license}")
configure_file(packaging/copyright.in ${doc_dir}/copyright @ONLY)

install(FILES README.md LICENSE ${doc_dir}/copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME chanxref)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The chanxref developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "cross-reference HDHomeRun and Sage channel scans with Zap2It listings")
# Lines of at most 79 columns with the blank that dpkg puts before each.
set(CPACK_PACKAGE_DESCRIPTION
    "chanxref reads the text files that the Sage recorder, SiliconDust
HDHomeRun tuners and Zap2It listings leave on disk and prints
cross-referenced tables of channels, stations and lineups. It ships a Qt
window (chanxref) and a command-line companion (chanxref-cli).")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
