#!/usr/bin/env bash
# Checks the Debian packages of a package build (`cmake --workflow --preset package`): unpacks
# them into a scratch root, builds and runs the consumer against that root alone (consume.cmake:
# CMake package and pkg-config, no run-time paths), checks the library package's control files
# (a trigger, no maintainer scripts, a symbols file of every exported symbol), and runs lintian,
# which must report no error and no warning. Needs dpkg-deb, lintian, pkg-config, c++filt and a
# C++ compiler.
# Usage: tests/install/debian.sh [package build dir, default build/package]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/package}

shopt -s nullglob
debs=("$build"/*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  echo "no packages in $build: run cmake --workflow --preset package first" >&2
  exit 1
fi

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
field() { dpkg-deb --field "$1" "$2"; }

runtime=() dev=() tool=()
for deb in "${debs[@]}"; do
  case $(field "$deb" Package) in
    libgrove-dev) dev=("$deb") ;;
    libgrove[0-9]*) runtime=("$deb") ;;
    grove) tool=("$deb") ;;
  esac
done
if [ ${#dev[@]} -eq 0 ]; then
  echo "no libgrove-dev package in $build" >&2
  exit 1
fi
version=$(field "${dev[0]}" Version)
version=${version%-*}
shared=OFF soversion=
if [ ${#runtime[@]} -gt 0 ]; then
  shared=ON
  soversion=$(field "${runtime[0]}" Package)
  soversion=${soversion#libgrove}
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/grove-debian.XXXXXX")
trap 'rm -rf "$work"' EXIT
for deb in "${debs[@]}"; do dpkg-deb --extract "$deb" "$work/root"; done

cmake -DSYSROOT="$work/root" -DPREFIX="$(cached CMAKE_INSTALL_PREFIX)" \
  -DGROVE_LIBDIR="$(cached CMAKE_INSTALL_LIBDIR)" -DGROVE_VERSION="$version" \
  -DGROVE_SOVERSION="$soversion" -DGROVE_SHARED=$shared \
  -DGROVE_TOOL=$([ ${#tool[@]} -gt 0 ] && echo ON || echo OFF) \
  -DCXX="$(cached CMAKE_CXX_COMPILER)" -DWORK="$work/consumer" \
  -P tests/install/consume.cmake
echo "consumer built and run against the unpacked ${debs[*]##*/}"

# The library package: an ldconfig trigger instead of maintainer scripts, and a symbols file
# that lists exactly the exported symbols the ABI check holds (tests/abi/symbols.txt).
if [ ${#runtime[@]} -gt 0 ]; then
  dpkg-deb --ctrl-tarfile "${runtime[0]}" | tar -t >"$work/control-files"
  if grep -Eq 'postinst|postrm' "$work/control-files"; then
    echo "${runtime[0]##*/} has maintainer scripts: the ldconfig trigger does their work" >&2
    exit 1
  fi
  dpkg-deb --ctrl-tarfile "${runtime[0]}" | tar -xO ./symbols >"$work/symbols"
  sed -n 's/^ \(.*\)@Base .*/\1/p' "$work/symbols" | c++filt | LC_ALL=C sort >"$work/listed"
  sed 's/^[A-Za-z] //' tests/abi/symbols.txt | LC_ALL=C sort >"$work/exported"
  if ! diff -u "$work/exported" "$work/listed"; then
    echo "the symbols file of ${runtime[0]##*/} differs from tests/abi/symbols.txt (+ listed)" >&2
    exit 1
  fi
  echo "symbols file: $(wc -l <"$work/listed") symbols, as tests/abi/symbols.txt lists them"
fi

# The packages are checked as they would be uploaded; notes are shown, warnings and errors fail.
lintian --fail-on error,warning --display-level ">=pedantic" "${debs[@]}"
echo "lintian: no errors, no warnings"
