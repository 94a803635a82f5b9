# SPDX-License-Identifier: Apache-2.0
# Sourced by the tests that need a real X server: starts a virtual one with
# a window manager and stops it again. The server picks a free display
# itself and names it (-displayfd), so suites that run at the same time
# never share or race for one; it keeps its state when a client leaves
# (-noreset), so the probe's own visit does not leave it resetting as the
# window manager arrives. A start that fails is tried again from nothing,
# up to three times, before the test fails with what each part printed.
#
# start_x_display SIZE FOLDER: SIZE as 1280x900, FOLDER for the logs; sets
# and exports DISPLAY, sets x_server and x_manager; returns 1 on failure.
# stop_x_display: stops both and waits for them.

x_display_here=${x_display_here:-$(dirname "$0")}

stop_x_display() {
  for process in ${x_manager:-} ${x_server:-}; do kill "$process" 2>>"$x_folder/stop.log"; done
  for process in ${x_manager:-} ${x_server:-}; do wait "$process" 2>>"$x_folder/stop.log"; done
  x_manager= x_server=
}

# One attempt; 0 once the window manager names the current desktop.
x_display_try() {
  : >"$x_folder/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset \
    3>"$x_folder/display" 2>"$x_folder/xvfb.log" &
  x_server=$!
  tries=0
  until [ -s "$x_folder/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$x_server" 2>>"$x_folder/stop.log"; then
      echo "the virtual X server did not start"; return 1
    fi
    sleep 0.05
  done
  display=$(cat "$x_folder/display")
  /usr/bin/python3 "$x_display_here/wait_for_display.py" "$display" 20 || return 1
  DISPLAY=:$display
  export DISPLAY
  openbox --sm-disable >"$x_folder/openbox.log" 2>&1 &
  x_manager=$!
  tries=0
  until xdotool get_desktop >"$x_folder/desktop" 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$x_manager" 2>>"$x_folder/stop.log"; then
      echo "the window manager did not start on :$display"; return 1
    fi
    sleep 0.05
  done
}

start_x_display() {
  x_folder=$2
  for attempt in 1 2 3; do
    x_display_try "$1" && return 0
    echo "attempt $attempt: X server:"; cat "$x_folder/xvfb.log"
    echo "window manager:"; cat "$x_folder/openbox.log" 2>>"$x_folder/stop.log"
    stop_x_display
  done
  return 1
}
