# The Debian package (CPack's DEB generator): whatever the install rules put
# under the prefix, plus the Debian copyright and changelog. Built and checked
# by scripts/package.sh.
include(GNUInstallDirs)

set(JPEG_TO_PDF_MAINTAINER "${JPEG_TO_PDF_MAKERS} <${JPEG_TO_PDF_MAKERS_ADDRESS}>"
    CACHE STRING "Name and address the package names as its maintainer")
# A folder configured when the makers had another name follows the new one.
if(JPEG_TO_PDF_MAINTAINER STREQUAL "JPEG to PDF maintainers <${JPEG_TO_PDF_MAKERS_ADDRESS}>")
  set(JPEG_TO_PDF_MAINTAINER "${JPEG_TO_PDF_MAKERS} <${JPEG_TO_PDF_MAKERS_ADDRESS}>" CACHE STRING
      "Name and address the package names as its maintainer" FORCE)
endif()

# The copyright notice and the changelog name the makers as the build does.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/jpeg-to-pdf)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${doc_dir})
# Debian keeps changelogs gzip-compressed, without a time stamp in the header.
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jpeg-to-pdf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${JPEG_TO_PDF_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "put JPEG photos into one PDF document, one page per photo")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(JPEG_TO_PDF_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${JPEG_TO_PDF_HOMEPAGE})
endif()
# Libraries the binaries link come from dpkg-shlibdeps; these are what Qt loads
# at run time: the X11 (xcb) platform plugin. The JPEG decoder of the preview
# (imageformats/libqjpeg.so) ships in libqt6gui6, which shlibdeps already names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Man pages compressed and programs stripped in the staged tree, whichever
# install rule put them there.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish_staged_tree.cmake)
include(CPack)

# The test run packs this build and checks the package as scripts/package.sh
# does (that script builds it with Debian's compiler flags instead).
if(JPEG_TO_PDF_TESTS AND jpeg_to_pdf_qt_window)
  add_test(NAME package_check
    COMMAND bash -c [[rm -rf package-check && "$0" --config CPackConfig.cmake -B package-check >/dev/null &&
                      bash "$1" package-check/jpeg-to-pdf_*_amd64.deb .]]
            ${CMAKE_CPACK_COMMAND} ${PROJECT_SOURCE_DIR}/scripts/check_package.sh
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(package_check PROPERTIES TIMEOUT 600 LABELS package)
endif()
