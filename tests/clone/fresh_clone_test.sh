#!/usr/bin/env bash
# fresh_clone_test.sh SOURCE SANITIZE: clones the committed HEAD of SOURCE into a new
# temporary folder, where nothing lies beside the clone, builds the native release program
# and the native suite there (sanitizers as SANITIZE says) and runs that suite: every file
# the native tests need must come with the repository. Uncommitted changes are not in the clone. The Windows suite
# is not rebuilt here: it reads its test data through the same CMake files.
set -euo pipefail
source=$1 sanitize=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head=$(git -C "$source" rev-parse HEAD)
git clone --quiet --local --no-checkout "$source" "$work/repo"
git -C "$work/repo" checkout --quiet --detach "$head"
echo "fresh_clone_test: HEAD $(git -C "$source" rev-parse --short HEAD) cloned into $work/repo"
[ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] ||
  echo "fresh_clone_test: the source has uncommitted changes; they are not tested here"
[ "$(ls -A "$work")" = repo ] || { echo "fresh_clone_test: $work holds more than the clone" >&2; exit 1; }

# As scripts/test does: the release program that ./pcd2bmp runs, then the native suite.
cmake -S "$work/repo" -B "$work/repo/build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/repo/build/native" -j "$(nproc)" --target pcd2bmp >/dev/null
tests=$work/repo/build/sanitize
cmake -S "$work/repo" -B "$tests" -DPCD_TESTS=ON -DPCD_SANITIZE="$sanitize" >/dev/null
cmake --build "$tests" -j "$(nproc)" >/dev/null
status=0
ctest --test-dir "$tests" -j "$(nproc)" --output-on-failure >"$work/ctest.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then grep -E 'tests passed' "$work/ctest.log"; else cat "$work/ctest.log"; fi
exit "$status"
