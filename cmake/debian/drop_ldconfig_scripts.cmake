# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS). CPack gives every
# package holding a shared library under /usr/lib a postinst and a postrm that run ldconfig;
# the library package's ldconfig trigger (cmake/debian/triggers) does that already, and Debian
# wants the trigger alone (lintian: maintscript-calls-ldconfig). So the library package is
# rebuilt from its own contents without the two scripts; nothing else in it changes.
find_program(_grove_dpkg_deb dpkg-deb REQUIRED)
foreach(_grove_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _grove_deb MATCHES "/libgrove[0-9]+_[^/]*\\.deb$")
    continue()
  endif()
  set(_grove_tree "${_grove_deb}.tree")
  file(REMOVE_RECURSE "${_grove_tree}")
  execute_process(COMMAND "${_grove_dpkg_deb}" --raw-extract "${_grove_deb}" "${_grove_tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${_grove_tree}/DEBIAN/postinst" "${_grove_tree}/DEBIAN/postrm")
  execute_process(COMMAND "${_grove_dpkg_deb}" --root-owner-group -Zgzip --build "${_grove_tree}"
      "${_grove_deb}"
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${_grove_tree}")
endforeach()
