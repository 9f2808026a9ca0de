# The Debian package, made by CPack from what install() lists: `cpack -G DEB` in a build
# folder. Its version and its maintainer are those of the latest entry of packaging/changelog,
# which the package carries; the run-time dependencies come from dpkg-shlibdeps.

set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${changelog} latest_entry LIMIT_COUNT 1 REGEX "^[a-z0-9.+-]+ \\(")
file(STRINGS ${changelog} latest_signature LIMIT_COUNT 1 REGEX "^ -- ")
string(REGEX REPLACE "^[a-z0-9.+-]+ \\(([^)]*)\\).*" "\\1" changelog_version "${latest_entry}")
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: its latest entry is for ${changelog_version}, the project is "
                      "${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
string(REGEX REPLACE "^ -- (.*>).*" "\\1" changelog_maintainer "${latest_signature}")

# Debian wants the changelog and the manual pages compressed with gzip -9n (no name, no time
# stamp, so that the same source gives the same bytes).
function(bxq_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output} DEPENDS ${source}
    COMMENT "Compressing ${source}" VERBATIM)
endfunction()
bxq_gzip(${changelog} ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
add_custom_target(bxq_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian reports of the package and is so on purpose, each with its reason.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME bxq)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bxq)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The bxq developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check saved bill forms of court-appointed counsel")
# The long description in lines of fewer than 80 characters, as Debian wants.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "bxq is the companion utility of the BXQ FORM program for court-appointed"
  "counsel's bills. On an 80x25 terminal it checks the saved bill (PX.SAV)"
  "against the billing rules and lets the user page through, print or copy the"
  "ERROR, WARNING and NOTE messages; it prints alignment marks on the"
  "pre-printed paper form, and it opens a command shell."
  "bxq-check runs the same checks over saved forms from the command line and"
  "reports them as text or as JSON Lines. bxq prints on old printers as raw"
  "bytes and on the print system's queues as PDF pages; bxq-print prints a DOS"
  "program's printer output on the same pages.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${changelog_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: the font of the print queues' pages, which is read, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
