#!/usr/bin/env bash
# documented_options.sh PROGRAM MANPAGE GUIDE: --help, the manual page's OPTIONS and the
# converting guide's table of options name the same options, each with the same short and long
# names, and the three give the same exit statuses (the guide's but those of pcd2bmp.exe alone).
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

# The exit statuses, one a line in order: the numbers after "Exit status:" in --help, each .B
# of the manual page's EXIT STATUS, the first cell of the guide's table of exit statuses.
statuses_of_help() { "$program" --help | sed -n '/^Exit status:/,$p' | grep -oE '(^|[:,] )[0-9]+ ' | grep -oE '[0-9]+'; }
statuses_of_manual() { sed -n '/^\.SH EXIT STATUS/,/^\.SH [^E]/p' "$manual" | sed -n 's/^\.B \([0-9]*\)$/\1/p'; }
statuses_of_guide() {
  sed -n '/^| exit status |/,/^$/p' "$guide" | grep -E '^\| [0-9]+ \|' | grep -v 'pcd2bmp.exe' | cut -d'|' -f2 | tr -d ' '
}

help=$(from_help)
[ -n "$help" ] || fail "no options in --help"
check "the manual page's options" "$help" "$(from_manual)"
check "the converting guide's options" "$help" "$(from_guide)"
statuses=$(statuses_of_help)
[ -n "$statuses" ] || fail "no exit statuses in --help"
check "the manual page's exit statuses" "$statuses" "$(statuses_of_manual)"
check "the converting guide's exit statuses" "$statuses" "$(statuses_of_guide)"

[ "$failures" -eq 0 ] && echo "documented_options: --help, the manual page and the converting guide name the same options and exit statuses"
exit $((failures > 0))
