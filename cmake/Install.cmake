# Install layout and the Debian package. Included before the subdirectories:
# they install their programs into the folders set here.
#
#   bin/qibv, bin/qibtool                      the programs
#   libexec/qibv/qibtool-print                 run by qibtool for print and settings
#   share/applications/qibv.desktop            desktop entry
#   share/icons/hicolor/scalable/apps/qibv.svg icon
#   share/mime/packages/qibv.xml               the *.qib file type
#   share/man/man1/qibtool.1, qibv.1           manual pages
#   share/doc/qibv/qibv.txt                    the read-me
#
# The portable layout (everything in one folder) is the build tree itself.

include(GNUInstallDirs)
# The documentation folder is named after the package, not the CMake project
# (unless CMAKE_INSTALL_DOCDIR was given).
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/qibv")
  GNUInstallDirs_get_absolute_install_dir(CMAKE_INSTALL_FULL_DOCDIR CMAKE_INSTALL_DOCDIR DOCDIR)
endif()

set(QIB_INSTALL_LIBEXECDIR "${CMAKE_INSTALL_LIBEXECDIR}/qibv")
# The programs find their installed parts relative to their own folder, so a
# prefix moved after the build (or a DESTDIR) still works.
file(RELATIVE_PATH QIB_LIBEXEC_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBEXECDIR}/qibv")
file(RELATIVE_PATH QIB_DOCDIR_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DOCDIR}")

set(qib_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(qib_packaging_out ${PROJECT_BINARY_DIR}/packaging)

# Manual pages name the installed folders; a hyphen in a path is a minus sign to roff.
string(REPLACE "-" "\\-" QIB_MAN_LIBEXECDIR "${CMAKE_INSTALL_FULL_LIBEXECDIR}/qibv")
string(REPLACE "-" "\\-" QIB_MAN_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")
configure_file(${qib_packaging_dir}/qibtool.1.in ${qib_packaging_out}/qibtool.1 @ONLY)
install(FILES ${qib_packaging_out}/qibtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(QIB_WITH_QT)
  configure_file(${qib_packaging_dir}/qibv.1.in ${qib_packaging_out}/qibv.1 @ONLY)
  install(FILES ${qib_packaging_out}/qibv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${qib_packaging_dir}/qibv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${qib_packaging_dir}/qibv.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${qib_packaging_dir}/qibv-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME qibv.xml)
  install(FILES ${PROJECT_SOURCE_DIR}/samples/qibv.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Debian package (make package; cpack -G DEB in a Release build).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qibv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QIB Viewer")
set(QIB_PACKAGE_MAINTAINER "QIB Viewer maintainers <maintainers@qibv.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QIB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QIB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for folders of saved Japanese e-mails (.qib)")
set(CPACK_PACKAGE_DESCRIPTION
    "QIB Viewer shows a folder of saved e-mail messages (*.qib files, RFC 822
and MIME text) in a list sorted by date, with the body of the selected mail
beside it, and prints the selected mails through its own print settings
dialog and preview. It decodes the encodings of Japanese mail: ISO-2022-JP,
EUC-JP, Shift_JIS, UTF-8, base64, quoted-printable, half-width katakana.
The command-line companion qibtool lists, decodes, finds, prints (to PDF or
a printer), exports the mails (mbox or .eml) and saves the files they carry
without a display.")
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Shared libraries (Qt, GMime for the attachments) are found by shlibdeps; these are read at run time: the
# fonts the Japanese text is drawn in, Qt's own dialog texts, the plugin
# that draws the window icon (an SVG) and the CUPS library, opened on the first print job.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-noto-color-emoji, fonts-wqy-microhei, qt6-translations-l10n, libqt6svg6, libcups2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
include(CPack)
