#!/usr/bin/env bash
# Compares the exported interface of a built libgrove.so with the committed one: the list of
# exported symbols, the ABI of the public types as abidiff sees it (the library needs debug
# information: build it with the abi preset), and that it needs no static TLS. The types of
# Json::detail that only the sources define are left out (internal.abignore), so an internal
# change needs no new baseline; the standard library's types stay in, since the member map's
# allocator (MemberAllocator, an installed header) lives inside std::map.
# Usage: tests/abi/check.sh LIBRARY [--update]
# A difference fails until the baseline (and, where the change breaks callers, the SONAME) is
# updated on purpose: run with --update and commit the result with the change.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
headers="$here/../../include"
lib=$1
mode=${2:-check}

symbols() {
  nm -D --defined-only "$lib" | awk '{ print $2, $3 }' | c++filt | LC_ALL=C sort
}

abi() {
  abidw --no-corpus-path --no-comp-dir-path --headers-dir "$headers" \
    --suppressions "$here/internal.abignore" "$lib"
}

if [ "$mode" = "--update" ]; then
  symbols > "$here/symbols.txt"
  abi > "$here/libgrove.abi"
  echo "updated $here/symbols.txt and $here/libgrove.abi"
  exit 0
fi

status=0
if ! diff -u "$here/symbols.txt" <(symbols); then
  echo "exported symbols differ from tests/abi/symbols.txt (- committed, + built)"
  status=1
fi
if abidiff --headers-dir2 "$headers" --suppressions "$here/internal.abignore" \
    "$here/libgrove.abi" "$lib"; then
  :
else
  echo "abidiff: the ABI differs from tests/abi/libgrove.abi (exit $?)"
  status=1
fi
# Static TLS would keep dlopen (and so most language bindings) from loading the library.
if readelf -d "$lib" | grep -q STATIC_TLS; then
  echo "the library is marked STATIC_TLS"
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "ABI check: $(wc -l < "$here/symbols.txt") exported symbols and the ABI baseline match"
fi
exit "$status"
