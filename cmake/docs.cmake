# The API reference: `cmake --build --preset release --target docs` turns the comments of the
# public headers into HTML under docs/html of the build tree, and fails on any public
# declaration left undocumented. The target exists only where Doxygen is found (Debian package
# doxygen).
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

find_package(Doxygen QUIET)
if(NOT TARGET Doxygen::doxygen)
  message(STATUS "Doxygen not found: no docs target")
  return()
endif()

set(GROVE_DOCS_DIR "${PROJECT_BINARY_DIR}/docs")
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${GROVE_DOCS_DIR}/Doxyfile" @ONLY)
add_custom_target(docs
  COMMAND Doxygen::doxygen "${GROVE_DOCS_DIR}/Doxyfile"
  WORKING_DIRECTORY "${GROVE_DOCS_DIR}"
  COMMENT "Building the API reference in ${GROVE_DOCS_DIR}/html"
  VERBATIM)
