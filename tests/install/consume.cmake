# Install-and-consume check: the installed files are complete and carry no run-time path, and a
# consumer builds and runs against them alone, through find_package(grove) and through
# pkg-config. Run by CTest (install.consume), which first installs the build tree into PREFIX,
# and by tests/install/debian.sh on the files of the Debian packages unpacked under SYSROOT.
#
#   -DPREFIX=DIR           the prefix the files were installed for (/usr for the packages)
#   -DSYSROOT=DIR          where that prefix lies now (empty: PREFIX itself)
#   -DGROVE_BUILD_DIR=DIR  install this build tree into PREFIX first
#   -DGROVE_VERSION=V -DGROVE_LIBDIR=lib -DGROVE_SOVERSION=N
#   -DGROVE_SHARED=ON|OFF  libgrove.so or libgrove.a;  -DGROVE_TOOL=ON|OFF  bin/grove or not
#   -DWORK=DIR             scratch folder of the consumer builds
#   -DGENERATOR -DBUILD_TYPE -DCXX -DCXX_FLAGS -DLINKER_FLAGS  how to build the consumer
set(CONSUMER_DIR "${CMAKE_CURRENT_LIST_DIR}/consumer")
macro(default name value)
  if(NOT DEFINED ${name})
    set(${name} "${value}")
  endif()
endmacro()
default(GENERATOR "Unix Makefiles")
default(BUILD_TYPE Release)
default(CXX c++)
default(GROVE_SHARED ON)
default(GROVE_TOOL ON)

function(run_checked)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL "0")
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# Installed programs have no run-time path, so the loader is told where the library is.
set(root "${SYSROOT}${PREFIX}")
set(libdir "${root}/${GROVE_LIBDIR}")
set(run_installed "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${libdir}")

function(expect_consumer_output program)
  run_checked(${run_installed} "${program}")
  if(NOT run_output STREQUAL "grove ${GROVE_VERSION}: {\"count\":2,\"name\":\"consumer\"}\n")
    message(FATAL_ERROR "${program} printed:\n${run_output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
if(GROVE_BUILD_DIR)
  file(REMOVE_RECURSE "${root}")
  run_checked("${CMAKE_COMMAND}" --install "${GROVE_BUILD_DIR}" --prefix "${PREFIX}")
endif()

set(expected
  include/grove/grove.h include/grove/types.h include/grove/value.h include/grove/reader.h
  include/grove/writer.h include/grove/patch.h
  ${GROVE_LIBDIR}/cmake/grove/groveConfig.cmake
  ${GROVE_LIBDIR}/cmake/grove/groveConfigVersion.cmake
  ${GROVE_LIBDIR}/cmake/grove/groveTargets.cmake
  ${GROVE_LIBDIR}/pkgconfig/grove.pc)
set(links)
if(GROVE_SHARED)
  # The file's version begins with the SONAME's number; the release's minor and patch follow.
  string(REGEX MATCH "\\.[0-9]+\\.[0-9]+$" minor_patch "${GROVE_VERSION}")
  set(library_version "${GROVE_SOVERSION}${minor_patch}")
  set(links libgrove.so libgrove.so.${GROVE_SOVERSION})
  list(APPEND expected ${GROVE_LIBDIR}/libgrove.so.${library_version})
  list(TRANSFORM links PREPEND "${GROVE_LIBDIR}/" OUTPUT_VARIABLE link_files)
  list(APPEND expected ${link_files})
else()
  list(APPEND expected ${GROVE_LIBDIR}/libgrove.a)
  if(EXISTS "${libdir}/libgrove.so")
    message(FATAL_ERROR "a static build installed libgrove.so")
  endif()
endif()
if(GROVE_TOOL)
  list(APPEND expected bin/grove)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(link IN LISTS links)
  if(NOT IS_SYMLINK "${libdir}/${link}")
    message(FATAL_ERROR "${link} is not a symbolic link")
  endif()
endforeach()

# Neither the library nor the tool may name a folder to load libraries from: a distribution's
# files are found where the loader looks.
find_program(READELF NAMES readelf REQUIRED)
set(elf_files)
if(GROVE_SHARED)
  list(APPEND elf_files "${libdir}/libgrove.so.${library_version}")
endif()
if(GROVE_TOOL)
  list(APPEND elf_files "${root}/bin/grove")
endif()
foreach(file IN LISTS elf_files)
  run_checked("${READELF}" -d "${file}")
  if(run_output MATCHES "\\((RPATH|RUNPATH)\\)")
    message(FATAL_ERROR "${file} has a run-time path:\n${run_output}")
  endif()
endforeach()

if(GROVE_TOOL)
  run_checked(${run_installed} "${root}/bin/grove" --version)
  if(NOT run_output STREQUAL "grove ${GROVE_VERSION}\n")
    message(FATAL_ERROR "installed grove --version printed: ${run_output}")
  endif()
endif()

# 1. CMake package. The build tree's flags come along (a sanitizer build needs them to link).
set(configure_args -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${root}"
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

# 2. pkg-config, with only the installed grove.pc on its search path; the system root, when
# there is one, is put before the folders the file names.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config is needed for this test (Debian package pkg-config)")
endif()
set(pc_env "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${libdir}/pkgconfig"
  --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_SYSROOT_DIR)
if(SYSROOT)
  list(APPEND pc_env "PKG_CONFIG_SYSROOT_DIR=${SYSROOT}")
endif()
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
  ${linker_flags} -o "${WORK}/pkgconfig/consumer")
expect_consumer_output("${WORK}/pkgconfig/consumer")
