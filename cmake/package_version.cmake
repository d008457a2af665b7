# Read by cpack when it makes the package: the version counts the commits.
execute_process(COMMAND git -C "${CPACK_KZM_SOURCE_DIR}" rev-list --count HEAD
  OUTPUT_VARIABLE kzm_commits OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE kzm_git ERROR_QUIET)
if(NOT kzm_git EQUAL 0 OR kzm_commits STREQUAL "")
  set(kzm_commits 0)
endif()
set(CPACK_PACKAGE_VERSION 1.0.${kzm_commits})
set(CPACK_DEBIAN_PACKAGE_VERSION 1.0.${kzm_commits})
