# The API reference: `cmake --build --preset release --target docs` turns the comments of the
# public headers into HTML under docs/html of the build tree, with examples taken from the
# programs in examples/ and the README's settings tables, and fails on any warning, such as a
# public declaration left undocumented. The target exists only where Doxygen is found (Debian package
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

# The settings page of the reference is the README's two settings sections, copied as they are:
# tests tie those tables to the builders' own tables, so the reference cannot drift from them.
set(_grove_readme "${PROJECT_SOURCE_DIR}/README.md")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_grove_readme}")
file(READ "${_grove_readme}" _grove_readme_text)
set(_grove_settings_page "# Reader and writer settings {#settings}\n")
foreach(_grove_section "Reader settings" "Writer settings")
  string(FIND "${_grove_readme_text}" "\n### ${_grove_section}\n" _grove_at)
  if(_grove_at EQUAL -1)
    message(FATAL_ERROR "README.md has no section '### ${_grove_section}' for the reference")
  endif()
  string(SUBSTRING "${_grove_readme_text}" ${_grove_at} -1 _grove_rest)
  string(LENGTH "\n### ${_grove_section}\n" _grove_heading_length)
  string(SUBSTRING "${_grove_rest}" ${_grove_heading_length} -1 _grove_rest)
  string(FIND "${_grove_rest}" "\n#" _grove_end)
  string(SUBSTRING "${_grove_rest}" 0 ${_grove_end} _grove_body)
  string(TOLOWER "${_grove_section}" _grove_label)
  string(REPLACE " " "_" _grove_label "${_grove_label}")
  string(APPEND _grove_settings_page "\n## ${_grove_section} {#${_grove_label}}\n${_grove_body}\n")
endforeach()
file(WRITE "${GROVE_DOCS_DIR}/settings.md" "${_grove_settings_page}")

configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${GROVE_DOCS_DIR}/Doxyfile" @ONLY)
add_custom_target(docs
  COMMAND Doxygen::doxygen "${GROVE_DOCS_DIR}/Doxyfile"
  WORKING_DIRECTORY "${GROVE_DOCS_DIR}"
  COMMENT "Building the API reference in ${GROVE_DOCS_DIR}/html"
  VERBATIM)
