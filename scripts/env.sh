# Sourced by the project's scripts: where the build and the Wine prefix live. The prefix is
# always the project's own: a WINEPREFIX of the caller's is overridden, so that the builds,
# the tests and ./pcd2bmp never set up or fill another prefix.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="$project_root/build/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
export WINEDLLOVERRIDES="mscoree,mshtml="
