# Installing the program folder, and the Debian package made from it.
#
# `cmake --install <build> --prefix <folder>` lays out the program folder: the
# executable `kzm` with "report", "模板文件", "skinfiles", "readme.htm" and an
# empty "data" beside it. Installing over a program folder replaces the
# program files only: "data" and whatever else the firm keeps there (its
# backups) are left as they are.
#
# `cpack -G DEB` (scripts/package) makes the package: the program folder under
# KZM_PACKAGE_FOLDER, a desktop entry and its icon.

set(KZM_PACKAGE_FOLDER /opt/zelvo CACHE PATH "Program folder the Debian package installs")
set(KZM_RESOURCES ${CMAKE_SOURCE_DIR}/resources)

install(TARGETS kzm RUNTIME DESTINATION . COMPONENT program)
install(DIRECTORY ${KZM_RESOURCES}/report ${KZM_RESOURCES}/模板文件 ${KZM_RESOURCES}/skinfiles
  DESTINATION . COMPONENT program PATTERN .gitkeep EXCLUDE)
install(FILES ${KZM_RESOURCES}/readme.htm DESTINATION . COMPONENT program)
# An empty "data"; an existing one is left as it is, its permissions too.
install(CODE [[
  set(kzm_data "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/data")
  if(NOT IS_DIRECTORY "${kzm_data}")
    message(STATUS "Creating: ${kzm_data}")
    file(MAKE_DIRECTORY "${kzm_data}")
  endif()
]] COMPONENT program)

# The desktop entry lies outside the program folder: only the package has it.
configure_file(${KZM_RESOURCES}/desktop/zelvo-kzm.desktop.in ${CMAKE_BINARY_DIR}/package-files/zelvo-kzm.desktop @ONLY)
configure_file(${KZM_RESOURCES}/desktop/postinst.in ${CMAKE_BINARY_DIR}/package-files/postinst @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package-files/zelvo-kzm.desktop
  DESTINATION /usr/share/applications COMPONENT desktop EXCLUDE_FROM_ALL)
install(FILES ${KZM_RESOURCES}/desktop/zelvo-kzm.svg
  DESTINATION /usr/share/icons/hicolor/scalable/apps COMPONENT desktop EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvo)
set(CPACK_PACKAGE_VENDOR Zelvo)
set(CPACK_PACKAGE_CONTACT "Zelvo <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zelvo工业进销存管理系统")
set(CPACK_PACKAGE_DESCRIPTION "Purchase, sales, stock, production and finance books for small manufacturing and trading firms (Chinese user interface).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${KZM_PACKAGE_FOLDER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program desktop)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links come from dpkg-shlibdeps; named here are
# the plugins, fonts and Qt's Chinese translation it loads at run time, the
# server's client programs that backups and restores on the server run
# (pg_dump, pg_restore), and adduser for the group the package makes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk, postgresql-client, adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package-files/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The version is read when the package is made: 1.0.<commits>, so that each
# new package upgrades the one installed.
set(CPACK_KZM_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_version.cmake)
include(CPack)

# The program folder an install lays out, and what the package holds.
add_test(NAME install_program_folder
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/test_install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${KZM_RESOURCES})
add_test(NAME install_package
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/test_package.sh ${CMAKE_BINARY_DIR} ${KZM_RESOURCES} ${KZM_PACKAGE_FOLDER})
set_tests_properties(install_program_folder install_package PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
set_tests_properties(install_program_folder PROPERTIES TIMEOUT 240)
# Makes the package when it is missing or stale.
set_tests_properties(install_package PROPERTIES TIMEOUT 480)
# The README's scripts: program folders, job numbers, and the server's set-up
# on a cluster of its own (skipped without root).
add_test(NAME install_scripts COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/test_scripts.sh ${CMAKE_SOURCE_DIR})
add_test(NAME install_setup_server COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/test_setup_server.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(install_scripts install_setup_server PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77
  ENVIRONMENT "LC_ALL=C.UTF-8")
# Started early, among the longest tests (tests/CMakeLists.txt, KZM_TEST_COSTS).
set_tests_properties(install_setup_server PROPERTIES COST 31)
set_tests_properties(install_package PROPERTIES COST 11)
# The private test server, from a build folder that its user cannot enter.
if(KZM_TEST_POSTGRES)
  add_test(NAME install_server_fixture
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/test_server_fixture.sh ${CMAKE_SOURCE_DIR} $<TARGET_FILE:core_tests> test_dcomm)
  set_tests_properties(install_server_fixture PROPERTIES TIMEOUT 300 ENVIRONMENT "LC_ALL=C.UTF-8")
endif()
