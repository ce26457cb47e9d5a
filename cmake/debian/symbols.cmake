# Writes the symbols file of the library package (dpkg-gensymbols format) from the symbols the
# built library exports, by their mangled names; a program built against this release then
# depends on it or a later one, as the shlibs file says. Run after each link of the library.
# Usage: cmake -DNM=nm -DLIBRARY=libgrove.so.N.M.P -DSONAME=libgrove.so.N -DPACKAGE=libgroveN
#              -DVERSION=V -DOUTPUT=file -P symbols.cmake
execute_process(COMMAND "${NM}" --dynamic --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE _nm_output
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" _lines "${_nm_output}")
set(_symbols)
foreach(_line IN LISTS _lines)
  # "ADDRESS TYPE NAME"
  if(_line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    list(APPEND _symbols "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT _symbols)
set(_text "${SONAME} ${PACKAGE} #MINVER#\n* Build-Depends-Package: libgrove-dev\n")
foreach(_symbol IN LISTS _symbols)
  string(APPEND _text " ${_symbol}@Base ${VERSION}\n")
endforeach()
file(WRITE "${OUTPUT}" "${_text}")
