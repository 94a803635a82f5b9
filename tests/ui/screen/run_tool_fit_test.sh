#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Opens each tool window of the program on a virtual X server with a window
# manager, on small and scaled screens, and checks that the whole frame of
# each lies on the screen once the window manager has framed it. Exit 77
# (skipped) when a tool for it is missing.
# Usage: run_tool_fit_test.sh path/to/routelark
#
# The program starts only once the server has accepted a client of its own.
set -u
program=$1
here=$(dirname "$0")
for tool in Xvfb xdotool openbox xwininfo; do
  [ -n "$(command -v "$tool")" ] || { echo "no $tool: skipped"; exit 77; }
done
runtime=$(mktemp -d)
app=
x_display_here=$here/../x
. "$x_display_here/x_display.sh"
stop() {
  [ -z "$app" ] || { kill "$app"; wait "$app"; } 2>>"$runtime/stop.log"
  app=
  stop_x_display
}
trap 'stop; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export XDG_CONFIG_HOME="$runtime/config"
export XDG_STATE_HOME="$runtime/state"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

# The frame of the client window named $1 as "left top right bottom": the
# client's place on the screen widened by the frame extents the window
# manager gives it; empty while it is not framed.
frame_of() {
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>"$runtime/xdotool.log" | head -n 1)
  [ -n "$id" ] || return 0
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>"$runtime/xprop.log" | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] || return 0
  xwininfo -id "$id" 2>"$runtime/xwininfo.log" | awk -v extents="$extents" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END {
      split(extents, e, " ")  # left, right, top, bottom
      if (w != "") print x - e[1], y - e[3], x + w + e[2], y + h + e[4]
    }'
}

failures=0
# screen size, scale factor
for setup in "1600x1000 2" "1024x768 1"; do
  set -- $setup
  size=$1 scale=$2
  width=${size%x*} height=${size#*x}
  start_x_display "$size" "$runtime" || { echo "FAIL: no X server with a window manager"; exit 1; }
  # Each tool window opens from a program of its own, first beside the
  # main window as a user sees it.
  for window in "Test Dialing:ctrl+t" "Preview Output:ctrl+shift+p" "Rule Builder:ctrl+b"; do
    name=${window%:*} keys=${window#*:}
    QT_SCALE_FACTOR=$scale "$program" >"$runtime/program.log" 2>&1 &
    app=$!
    # The main window takes the keys once it is framed and has the focus.
    tries=0
    until [ -n "$(frame_of Routelark)" ] && xdotool key "$keys" 2>"$runtime/xdotool.log" &&
        sleep 0.3 && [ -n "$(frame_of "$name")" ]; do
      tries=$((tries + 1))
      if [ "$tries" -gt 100 ] || ! kill -0 "$app" 2>>"$runtime/stop.log"; then
        echo "FAIL: $name did not open on $size at scale $scale"; cat "$runtime/program.log"; exit 1
      fi
      sleep 0.2
    done
    # The window is pulled inside once framed: give it a moment to settle.
    tries=0
    while :; do
      set -- $(frame_of "$name") -1 -1 -1 -1  # not framed: none of it on screen
      [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -le "$width" ] && [ "$4" -le "$height" ] && break
      tries=$((tries + 1))
      if [ "$tries" -gt 25 ]; then
        echo "FAIL: $name on $size at scale $scale: frame $1,$2 to $3,$4 runs past the screen"
        failures=$((failures + 1))
        break
      fi
      sleep 0.2
    done
    kill "$app"; wait "$app" 2>>"$runtime/stop.log"; app=
  done
  stop
done
[ "$failures" -eq 0 ] && echo "every tool window lies on the screen"
exit "$failures"
