# Install-and-consume check, run by CTest: install into PREFIX, then build and run the consumer
# through find_package(grove) and through pkg-config, each against the installed files only.

function(run_checked)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "0")
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_consumer_output program)
  run_checked("${program}")
  if(NOT run_output STREQUAL "grove ${GROVE_VERSION}: {\"count\":2,\"name\":\"consumer\"}\n")
    message(FATAL_ERROR "${program} printed:\n${run_output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}" "${WORK}")
run_checked("${CMAKE_COMMAND}" --install "${GROVE_BUILD_DIR}" --prefix "${PREFIX}")

set(libdir "${PREFIX}/${GROVE_LIBDIR}")
foreach(file
    include/grove/grove.h include/grove/types.h include/grove/value.h include/grove/reader.h
    include/grove/writer.h
    ${GROVE_LIBDIR}/libgrove.so ${GROVE_LIBDIR}/libgrove.so.${GROVE_SOVERSION}
    ${GROVE_LIBDIR}/libgrove.so.${GROVE_VERSION}
    ${GROVE_LIBDIR}/cmake/grove/groveConfig.cmake
    ${GROVE_LIBDIR}/cmake/grove/groveConfigVersion.cmake
    ${GROVE_LIBDIR}/cmake/grove/groveTargets.cmake
    ${GROVE_LIBDIR}/pkgconfig/grove.pc
    bin/grove)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(link libgrove.so libgrove.so.${GROVE_SOVERSION})
  if(NOT IS_SYMLINK "${libdir}/${link}")
    message(FATAL_ERROR "${link} is not a symbolic link")
  endif()
endforeach()

# The installed tool finds the installed library by itself.
run_checked("${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH "${PREFIX}/bin/grove" --version)
if(NOT run_output STREQUAL "grove ${GROVE_VERSION}\n")
  message(FATAL_ERROR "installed grove --version printed: ${run_output}")
endif()

# 1. CMake package. The build tree's flags come along (a sanitizer build needs them to link).
set(configure_args -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
  "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run_checked("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK}/cmake" ${configure_args}
  "-DGROVE_WANTED_VERSION=${GROVE_VERSION}")
run_checked("${CMAKE_COMMAND}" --build "${WORK}/cmake")
expect_consumer_output("${WORK}/cmake/consumer")

# The version file refuses a version the package does not provide.
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK}/too-new"
    ${configure_args} -DGROVE_WANTED_VERSION=99.0
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status STREQUAL "0")
  message(FATAL_ERROR "find_package(grove 99.0) succeeded against version ${GROVE_VERSION}")
endif()

# 2. pkg-config, with only the installed grove.pc on its search path.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config is needed for this test (Debian package pkg-config)")
endif()
set(pc_env "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${libdir}/pkgconfig"
  --unset=PKG_CONFIG_PATH)
run_checked(${pc_env} "${PKG_CONFIG}" --modversion grove)
if(NOT run_output STREQUAL "${GROVE_VERSION}\n")
  message(FATAL_ERROR "pkg-config --modversion grove gave: ${run_output}")
endif()
run_checked(${pc_env} "${PKG_CONFIG}" --cflags --libs grove)
separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
file(MAKE_DIRECTORY "${WORK}/pkgconfig")
run_checked("${CXX}" -std=c++17 ${cxx_flags} "${CONSUMER_DIR}/consumer.cpp" ${pc_flags}
  ${linker_flags} "-Wl,-rpath,${libdir}" -o "${WORK}/pkgconfig/consumer")
expect_consumer_output("${WORK}/pkgconfig/consumer")
