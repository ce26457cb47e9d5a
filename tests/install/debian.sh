#!/usr/bin/env bash
# Checks the Debian packages of a package build (`cmake --workflow --preset package`): unpacks
# them into a scratch root, builds and runs the consumer against that root alone (consume.cmake:
# CMake package and pkg-config, no run-time paths), and runs lintian, which must report no
# error. Needs dpkg-deb, lintian, pkg-config and a C++ compiler.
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

# The packages are checked as they would be uploaded; warnings and notes are shown, errors fail.
lintian --fail-on error --display-level ">=pedantic" "${debs[@]}"
echo "lintian: no errors"
