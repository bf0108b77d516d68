#!/usr/bin/env bash
# Makes the Debian package chengyu_<version>_amd64.deb in build-package/, built with
# Debian's hardening flags, and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=None \
      "-DCMAKE_CXX_FLAGS=$cflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
# Only what the package holds: the tests and the benchmarks are not built here.
cmake --build build-package -j"${JOBS:-$(nproc)}" --target chengyu chengyu-newdb chengyu-check chengyu-copy chengyu-help \
      help_chm package_files
rm -f build-package/chengyu_*.deb
(cd build-package && cpack -G DEB)
package=$(ls build-package/chengyu_*_amd64.deb)
lintian --fail-on error,warning "$package"
echo "Made $package"
