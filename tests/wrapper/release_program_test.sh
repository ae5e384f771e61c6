#!/usr/bin/env bash
# release_program_test.sh BUILD: the build whose program ./pcd2bmp runs (build/native) is an
# optimised one without sanitizers, whatever the tests built before: its cache says so, and
# its bin/pcd2bmp needs no sanitizer run-time and carries none linked in.
set -euo pipefail
build=$1
program=$build/bin/pcd2bmp
failures=0
fail() { echo "release_program_test: $*" >&2; failures=$((failures + 1)); }

[ -x "$program" ] || { echo "release_program_test: $program is not built (scripts/test builds it first)" >&2; exit 1; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(cached PCD_SANITIZE)" = OFF ] || fail "$build is configured with PCD_SANITIZE=$(cached PCD_SANITIZE)"
case $(cached CMAKE_BUILD_TYPE) in
  Release | RelWithDebInfo | MinSizeRel) ;;
  *) fail "$build is a '$(cached CMAKE_BUILD_TYPE)' build, not an optimised one" ;;
esac
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
grep -E 'lib(a|ub|t|l|hwa)san' <<<"$needed" && fail "$program needs a sanitizer's run-time"
nm -D --defined-only "$program" | grep -E ' __(asan|ubsan|tsan|lsan)_' | head -3 &&
  fail "$program has a sanitizer's run-time linked in"

[ "$failures" -eq 0 ] && echo "release_program_test: $program is optimised and links no sanitizer ($(tr '\n' ' ' <<<"$needed"))"
exit $((failures > 0))
