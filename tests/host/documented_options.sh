#!/usr/bin/env bash
# documented_options.sh PROGRAM MANPAGE GUIDE: --help, the manual page's OPTIONS and the
# converting guide's table of options name the same options, each with the same short and long names.
# Every option is an entry of the program's one table, which --help is made from; the two
# documents are written by hand, and this keeps them complete.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
program=$1 manual=$2 guide=$3

# Each option's names on a line of its own, "-f --format", the lines sorted.
names() { grep -o -- '--\?[a-zA-Z0-9][a-zA-Z0-9-]*' | tr '\n' ' ' | sed 's/ $//'; }
from_help() {
  "$program" --help | grep -E '^  (-[a-zA-Z], )?--[a-z0-9]' | sed -E 's/^  ((-[a-zA-Z], )?--[a-z0-9-]+).*/\1/' |
    while IFS= read -r line; do names <<<"$line"; echo; done | sort
}
# The line after each .TP of OPTIONS: "\fB\-f\fR, \fB\-\-format\fR \fIFORMAT\fR".
from_manual() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manual" | awk '/^\.TP/ { getline; print }' | sed 's/\\-/-/g; s/\\f[BIR]//g' |
    sed -E 's/^((-[a-zA-Z], )?--[a-z0-9-]+).*/\1/' | while IFS= read -r line; do names <<<"$line"; echo; done | sort
}
# The first cell of each row of the guide's table that starts with the option's name.
from_guide() {
  grep -E '^\| `-' "$guide" | cut -d'|' -f2 | sed -E 's/`([^` ]+)[^`]*`/\1/g' |
    while IFS= read -r line; do names <<<"$line"; echo; done | sort
}

help=$(from_help)
[ -n "$help" ] || fail "no options in --help"
check "the manual page's options" "$help" "$(from_manual)"
check "the converting guide's options" "$help" "$(from_guide)"

[ "$failures" -eq 0 ] && echo "documented_options: --help, the manual page and the converting guide name the same options"
exit $((failures > 0))
