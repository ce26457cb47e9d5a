# Debian packages through CPack: `cmake --workflow --preset package` builds with the prefix /usr
# and writes the packages into build/package. The split is Debian's for a library with a
# program:
#   libgrove<ABI>  (component runtime)      the shared library and its SONAME link
#   libgrove-dev   (component development)  headers, the libgrove.so link, CMake package, grove.pc
#   grove          (component tool)         the grove program
# Each package carries a machine-readable copyright file (made from LICENSE) and
# changelog.Debian.gz (from cmake/debian/changelog, whose newest entry must be this version).
# The library package has an ldconfig trigger (and no maintainer scripts), a symbols file made
# from the library's exported symbols, and a lintian override (cmake/debian/).
if(NOT GROVE_INSTALL OR NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(GROVE_PACKAGE_CONTACT "The grove developers <grove@example.org>"
  CACHE STRING "Maintainer of the Debian packages, as NAME <ADDRESS>")

set(_grove_debian_dir "${PROJECT_SOURCE_DIR}/cmake/debian")
set(_grove_debian_out "${PROJECT_BINARY_DIR}/debian")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_grove_debian_dir}/changelog" "${_grove_debian_dir}/copyright.in"
  "${_grove_debian_dir}/lintian-overrides.in" "${PROJECT_SOURCE_DIR}/LICENSE")

# The Debian revision comes from the changelog, whose newest entry must name this version.
file(STRINGS "${_grove_debian_dir}/changelog" _grove_changelog_head LIMIT_COUNT 1)
if(NOT _grove_changelog_head MATCHES "^grove \\(([^)-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog must begin with 'grove (VERSION-REVISION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/debian/changelog: the newest entry is for ${CMAKE_MATCH_1}; add "
    "one for ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE "${CMAKE_MATCH_2}")

# copyright: LICENSE in the machine-readable format, where MIT is named Expat.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _grove_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${_grove_license}")
set(GROVE_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${_grove_license}" "Permission is hereby granted" _grove_permission)
string(SUBSTRING "${_grove_license}" ${_grove_permission} -1 _grove_license)
string(STRIP "${_grove_license}" _grove_license)
string(REPLACE "\n\n" "\n.\n" _grove_license "${_grove_license}")
string(REPLACE "\n" "\n " GROVE_LICENSE_TEXT " ${_grove_license}")
configure_file("${_grove_debian_dir}/copyright.in" "${_grove_debian_out}/copyright" @ONLY)

# changelog.Debian.gz: compressed as dpkg's tools do, at the highest level and without a time
# stamp, so that the same changelog always gives the same bytes.
find_program(GROVE_GZIP gzip)
if(GROVE_GZIP)
  execute_process(COMMAND "${GROVE_GZIP}" -9 -n -c "${_grove_debian_dir}/changelog"
    OUTPUT_FILE "${_grove_debian_out}/changelog.Debian.gz"
    RESULT_VARIABLE _grove_gzip_status)
  if(NOT _grove_gzip_status STREQUAL "0")
    message(FATAL_ERROR "gzip failed on cmake/debian/changelog")
  endif()
endif()

set(_grove_deb_components development)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libgrove-dev)
if(GROVE_LIBRARY_TYPE STREQUAL "SHARED")
  list(PREPEND _grove_deb_components runtime)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "libgrove${GROVE_ABI_VERSION}")
  set(GROVE_LIBRARY_FILE "${CMAKE_INSTALL_LIBDIR}/libgrove.so.${GROVE_LIBRARY_VERSION}")
  if(IS_ABSOLUTE "${GROVE_LIBRARY_FILE}")
    string(REGEX REPLACE "^/" "" GROVE_LIBRARY_FILE "${GROVE_LIBRARY_FILE}")
  else()
    string(REGEX REPLACE "^/" "" GROVE_LIBRARY_FILE
      "${CMAKE_INSTALL_PREFIX}/${GROVE_LIBRARY_FILE}")
  endif()
  configure_file("${_grove_debian_dir}/lintian-overrides.in"
    "${_grove_debian_out}/${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}" @ONLY)
  install(FILES "${_grove_debian_out}/${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
    COMPONENT runtime
    EXCLUDE_FROM_ALL)
  # The symbols file, made from what the library exports each time it is linked.
  set(_grove_symbols "${_grove_debian_out}/symbols")
  add_custom_command(TARGET grove POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DLIBRARY=$<TARGET_FILE:grove>"
      "-DSONAME=libgrove.so.${GROVE_ABI_VERSION}" "-DPACKAGE=${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}"
      "-DVERSION=${PROJECT_VERSION}" "-DOUTPUT=${_grove_symbols}"
      -P "${_grove_debian_dir}/symbols.cmake"
    VERBATIM)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${_grove_debian_dir}/triggers"
    "${_grove_symbols}")
  set(CPACK_POST_BUILD_SCRIPTS "${_grove_debian_dir}/drop_ldconfig_scripts.cmake")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
if(TARGET grove_cli)
  list(APPEND _grove_deb_components tool)
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME grove)
endif()
# Only a component's own install (as CPack makes it) adds these; `cmake --install` does not.
foreach(_component IN LISTS _grove_deb_components)
  string(TOUPPER "${_component}" _component_upper)
  install(FILES "${_grove_debian_out}/copyright" "${_grove_debian_out}/changelog.Debian.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${_component_upper}_PACKAGE_NAME}"
    COMPONENT ${_component}
    EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grove)
set(CPACK_PACKAGE_VENDOR "The grove developers")
set(CPACK_PACKAGE_CONTACT "${GROVE_PACKAGE_CONTACT}")
# CPack puts the summary before each package's description unless it is CPack's default; every
# package here has a first line of its own, so the summary stays that default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RPM_PACKAGE_LICENSE "MIT")
set(CPACK_STRIP_FILES ON)
# grove.pc is written with the prefix the files are installed under, so CPack must install into
# a staging root under the real prefix (DESTDIR) rather than into a prefix of its own.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build/" "/build-")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${_grove_deb_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE grove)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies on the C and C++ run-time libraries come from dpkg-shlibdeps (package
# dpkg-dev), which looks for libgrove.so.N in the build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(_grove_about "grove holds JSON in memory as a tree of values, reads JSON text into it and
writes it back out. Comments and source offsets travel with the values; readers
accept configurable relaxed syntax and report errors with line and column;
writers are configurable.")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "C++17 JSON library with comments and source offsets\n${_grove_about}\n
This package contains the shared library.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "C++17 JSON library with comments and source offsets - development files\n${_grove_about}\n
This package contains the headers, the CMake package (grove::grove) and the
pkg-config file.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
if(GROVE_LIBRARY_TYPE STREQUAL "SHARED")
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
endif()
set(CPACK_COMPONENT_TOOL_DESCRIPTION
  "check, reformat and rewrite JSON files, comments kept\n${_grove_about}\n
This package contains the grove program, which checks JSON files, writes them
in a chosen style and rewrites them in place.")
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
if(GROVE_LIBRARY_TYPE STREQUAL "SHARED")
  # As the shlibs entry of the library package would say: this release or a later one.
  set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (>= ${PROJECT_VERSION})")
endif()

include(CPack)
