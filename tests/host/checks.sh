# Sourced by the host's test scripts: a fresh working folder in $work, removed at exit, and
# the checks, which count their failures in $failures.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# check WHAT EXPECTED ACTUAL
check() {
  [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}
