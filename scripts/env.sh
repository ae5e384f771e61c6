# Sourced by the project's scripts: where the build and the Wine prefix live. The prefix is
# always the project's own: a WINEPREFIX of the caller's is overridden, so that the builds,
# the tests and ./pcd2bmp never set up or fill another prefix.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="$project_root/build/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
export WINEDLLOVERRIDES="mscoree,mshtml="

# build_native_program: makes build/native the optimised build without sanitizers or tests
# whose program ./pcd2bmp runs, whatever configured it before, and builds that program.
build_native_program() {
  cmake -S "$project_root" -B "$project_root/build/native" -DCMAKE_BUILD_TYPE=Release \
    -DPCD_SANITIZE=OFF -DPCD_TESTS=OFF -DPCD_BENCH=OFF -DPCD_FUZZ=OFF >/dev/null
  cmake --build "$project_root/build/native" -j "$(nproc)" --target pcd2bmp
}

# cross_options TRIPLET [REFERENCE]: the configure arguments of a cross build of the suites for
# another Linux processor (cmake/CrossLinux.cmake), whose golden comparison, when REFERENCE
# names a native pcd2bmp, holds its program to that one. The toolkits' plugins are this
# machine's concern and are left out.
cross_options() {
  echo "-DCMAKE_TOOLCHAIN_FILE=$project_root/cmake/$1.cmake" -DCMAKE_BUILD_TYPE=Release -DPCD_TESTS=ON \
    "-DPCD_GOLDEN_REFERENCE=${2:-}" \
    -DPHOTOCD_QT=OFF -DPHOTOCD_QT5=OFF -DPHOTOCD_GDK_PIXBUF=OFF -DPHOTOCD_PYTHON=OFF
}
