#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs accessibility_tree.py against the program on a virtual X server with
# a window manager, a session bus and the accessibility bus of its own: the
# window manager decides, as on a desktop, which window has the keyboard
# when a dialog closes. Exit 77 (skipped) when
# a tool for it is missing. Usage: run_atspi_tree_test.sh path/to/routelark
#
# The server picks a free display itself and names it (-displayfd), so
# suites that run at the same time never share or race for one. The program
# starts only once the server has accepted a client of its own: under load
# the name can come before the server takes connections.
set -u
program=$1
here=$(dirname "$0")
python=/usr/bin/python3
for tool in Xvfb dbus-run-session xdotool openbox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no at-spi-bus-launcher: skipped"; exit 77; }
"$python" -c "import pyatspi" 2>/dev/null || { echo "no python3-pyatspi: skipped"; exit 77; }
runtime=$(mktemp -d)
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
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
  server=$!
  tries=0
  until [ -s "$runtime/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
      echo "FAIL: the virtual X server did not start"; cat "$runtime/xvfb.log"; exit 1
    fi
    sleep 0.05
  done
  display=$(cat "$runtime/display")
  if ! "$0" "$3/wait_for_display.py" "$display" 20; then
    echo "FAIL: the virtual X server took no client"; cat "$runtime/xvfb.log"
    kill "$manager" "$server" 2>/dev/null; exit 1
  fi
  DISPLAY=:$display
  export DISPLAY
  openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
  manager=$!
  # The window manager names the current desktop once it manages windows.
  tries=0
  until xdotool get_desktop >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$manager" 2>/dev/null; then
      echo "FAIL: the window manager did not start"; cat "$runtime/openbox.log"
      kill "$manager" "$server" 2>/dev/null; exit 1
    fi
    sleep 0.05
  done
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  "$0" "$1" "$2"
  status=$?
  [ "$status" -eq 0 ] || { echo "window manager:"; cat "$runtime/openbox.log"; kill -0 "$manager" 2>/dev/null && echo "(running)"; }
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  exit "$status"' "$python" "$here/accessibility_tree.py" "$program" "$here"
