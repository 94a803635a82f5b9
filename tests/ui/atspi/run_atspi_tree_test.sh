#!/bin/sh
# Runs accessibility_tree.py against the program on a virtual X server, with
# a session bus and the accessibility bus of its own. Exit 77 (skipped) when
# a tool for it is missing. Usage: run_atspi_tree_test.sh path/to/routelark
set -u
program=$1
here=$(dirname "$0")
python=/usr/bin/python3
for tool in xvfb-run dbus-run-session; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no at-spi-bus-launcher: skipped"; exit 77; }
"$python" -c "import pyatspi" 2>/dev/null || { echo "no python3-pyatspi: skipped"; exit 77; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" \
  sh -c '/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
         exec "$0" "$1" "$2"' "$python" "$here/accessibility_tree.py" "$program"
