#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs accessibility_tree.py against the program on a virtual X server with
# a window manager, a session bus and the accessibility bus of its own: the
# window manager decides, as on a desktop, which window has the keyboard
# when a dialog closes. Exit 77 (skipped) when
# a tool for it is missing. Usage: run_atspi_tree_test.sh path/to/routelark
#
# The program starts only once the server has accepted a client of its own:
# under load the name can come before the server takes connections.
set -u
program=$1
here=$(dirname "$0")
python=/usr/bin/python3
for tool in Xvfb dbus-run-session xdotool openbox; do
  [ -n "$(command -v "$tool")" ] || { echo "no $tool: skipped"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no at-spi-bus-launcher: skipped"; exit 77; }
runtime=$(mktemp -d)
"$python" -c "import pyatspi" 2>"$runtime/pyatspi.log" || { echo "no python3-pyatspi: skipped"; rm -rf "$runtime"; exit 77; }
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# What the window remembers stays in this run's folder.
export XDG_CONFIG_HOME="$runtime/config"
# Nor does a recovery copy of the user's own come up at start.
export XDG_STATE_HOME="$runtime/state"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
export ROUTELARK_ATSPI_RUNTIME="$runtime"
dbus-run-session -- sh -c '
  runtime=$ROUTELARK_ATSPI_RUNTIME
  x_display_here=$3/../x
  . "$x_display_here/x_display.sh"
  start_x_display 1280x900 "$runtime" || { echo "FAIL: no X server with a window manager"; exit 1; }
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$runtime/bus.log" 2>&1 &
  "$0" "$1" "$2"
  status=$?
  [ "$status" -eq 0 ] || { echo "window manager:"; cat "$runtime/openbox.log"; kill -0 "$x_manager" 2>>"$runtime/stop.log" && echo "(running)"; }
  stop_x_display
  exit "$status"' "$python" "$here/accessibility_tree.py" "$program" "$here"
