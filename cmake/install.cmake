# Install rules and package files: headers, libgrove.so with its SONAME links (or libgrove.a),
# the grove tool, the CMake package (grove::grove and its version file), a build-tree export,
# grove.pc, and the license. Each file belongs to one component, the split a distribution makes:
#   runtime      libgrove.so.ABI.MINOR.PATCH and its SONAME link libgrove.so.ABI, what programs
#                need to run
#   development  headers, the libgrove.so link or libgrove.a, the CMake package and grove.pc
#   tool         the grove program and its manual page
#   license      LICENSE and CHANGELOG.md in the documentation folder (binary packages carry
#                their own copyright files instead, see packaging.cmake)
if(NOT GROVE_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)

set(GROVE_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/grove"
  CACHE STRING "Folder, under the prefix, of the installed CMake package files")

install(TARGETS grove EXPORT groveTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/grove"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  COMPONENT development
  FILES_MATCHING PATTERN "*.h")
if(TARGET grove_cli)
  install(TARGETS grove_cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tool)

  # The tool's manual page, made from its --help text by help2man (Debian package help2man),
  # with the EXAMPLES and SEE ALSO sections of tools/grove.h2m, and compressed as distributions
  # keep manual pages; without help2man there is none.
  find_program(GROVE_HELP2MAN help2man)
  find_program(GROVE_GZIP gzip)
  if(GROVE_HELP2MAN AND GROVE_GZIP)
    set(_grove_man "${PROJECT_BINARY_DIR}/man/grove.1")
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/man")
    add_custom_command(OUTPUT "${_grove_man}.gz"
      COMMAND "${GROVE_HELP2MAN}" --no-info --output "${_grove_man}"
        --include "${PROJECT_SOURCE_DIR}/tools/grove.h2m"
        --name "check, reformat and rewrite JSON files, comments kept" $<TARGET_FILE:grove_cli>
      COMMAND "${GROVE_GZIP}" -9 -n -f "${_grove_man}"
      DEPENDS grove_cli "${PROJECT_SOURCE_DIR}/tools/grove.h2m"
      COMMENT "Writing the manual page of grove"
      VERBATIM)
    add_custom_target(grove_manual ALL DEPENDS "${_grove_man}.gz")
    install(FILES "${_grove_man}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tool)
  else()
    message(STATUS "help2man or gzip not found: no manual page for grove")
  endif()
endif()
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}"
  COMPONENT license)

install(EXPORT groveTargets
  NAMESPACE grove::
  FILE groveTargets.cmake
  DESTINATION "${GROVE_INSTALL_CMAKEDIR}"
  COMPONENT development)

# While the major version is 0, a minor release may change the interface.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(_grove_compatibility SameMinorVersion)
else()
  set(_grove_compatibility SameMajorVersion)
endif()
write_basic_package_version_file("${PROJECT_BINARY_DIR}/groveConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY ${_grove_compatibility})

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/groveConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/package/groveConfig.cmake"
  INSTALL_DESTINATION "${GROVE_INSTALL_CMAKEDIR}")
install(FILES
  "${PROJECT_BINARY_DIR}/package/groveConfig.cmake"
  "${PROJECT_BINARY_DIR}/groveConfigVersion.cmake"
  DESTINATION "${GROVE_INSTALL_CMAKEDIR}"
  COMPONENT development)

# The build tree is a package too: find_package(grove) with grove_DIR set to this folder.
export(EXPORT groveTargets NAMESPACE grove:: FILE "${PROJECT_BINARY_DIR}/groveTargets.cmake")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/groveConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/groveConfig.cmake"
  INSTALL_DESTINATION "${PROJECT_BINARY_DIR}"
  INSTALL_PREFIX "${PROJECT_BINARY_DIR}")

# grove.pc names absolute folders, so it is written when the prefix is final: at install time,
# where `cmake --install --prefix DIR` may have replaced the configured one.
install(CODE "
  set(GROVE_PC_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/grove.pc.in\")
  set(GROVE_PC_FILE \"${PROJECT_BINARY_DIR}/package/grove.pc\")
  set(GROVE_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(GROVE_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(GROVE_PC_VERSION \"${PROJECT_VERSION}\")
  set(GROVE_PC_DESCRIPTION \"${PROJECT_DESCRIPTION}\")"
  COMPONENT development)
install(CODE [[
  foreach(_grove_dir GROVE_PC_LIBDIR GROVE_PC_INCLUDEDIR)
    if(NOT IS_ABSOLUTE "${${_grove_dir}}")
      set(${_grove_dir} "${CMAKE_INSTALL_PREFIX}/${${_grove_dir}}")
    endif()
  endforeach()
  configure_file("${GROVE_PC_TEMPLATE}" "${GROVE_PC_FILE}" @ONLY)
  file(INSTALL "${GROVE_PC_FILE}" DESTINATION "${GROVE_PC_LIBDIR}/pkgconfig")
]] COMPONENT development)
