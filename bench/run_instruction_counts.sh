#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Instruction counts under callgrind, which the machine's load does not
# move, each beside its target:
#   (g) start to first frame against the empty window with the same menu
#       bar, offscreen and on a virtual X server: at most 1.25 times;
#   (h) one trunk check box click on an OBi202 with every trunk ticked,
#       rebuilt and painted, offscreen and on X: at most 5 M instructions;
#   (i) routelark-gen --calls of the heavy OBi202 configurations, the whole
#       process, against a QtCore hello: at most 2 times;
#   (j) routelark-gen --check of the same: at most 1.5 times.
# Skipped when valgrind is missing. Usage: bench/run_instruction_counts.sh [build dir]
set -e
# "--on PLATFORM BUILD" measures (g) and (h) alone, as this script does on X.
only=
if [ "$1" = --on ]; then
  only=$2
  shift 2
fi
build=${1:-build/release}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "instruction counts skipped: valgrind is not installed"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
# What the window remembers and its recovery copies stay in this run's
# folder: a copy left in the user's would have the window ask to restore it.
XDG_CONFIG_HOME="$work/config"
XDG_STATE_HOME="$work/state"
export XDG_CONFIG_HOME XDG_STATE_HOME
hook="$build/bench/libfirst_frame_hook.so"

# The instructions callgrind counted for a command, in millions, whatever
# its exit status (--check exits with 4 when it finds a fault); a program
# that starts helpers counts as its own, the last process reported.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.%p" "$@" >/dev/null \
    2>"$work/log" || true
  rm -f "$work"/callgrind.*
  n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log" | tail -n 1)
  if [ -z "$n" ]; then
    cat "$work/log" >&2
    return 1
  fi
  awk -v n="$n" 'BEGIN { printf "%.1f", n / 1e6 }'
}
verdict() {  # value target
  awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "PASS" : "MISS") }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

click() {  # platform
  clicks=20
  total=$(QT_QPA_PLATFORM=$1 count \
    "--toggle-collect=routelark::bench::(anonymous namespace)::Click(*" \
    "$build/bench/routelark_window_bench" --only-clicks --clicks $clicks)
  per=$(awk -v t="$total" -v n=$clicks 'BEGIN { printf "%.1f", t / n }')
  echo "(h) trunk check box click, rebuilt and painted, $1: $per M instructions, target at most 5 M  $(verdict "$per" 5)"
}

start() {  # platform
  routelark=$(LD_PRELOAD="$hook" QT_QPA_PLATFORM=$1 count "$build/app/routelark")
  minimal=$(LD_PRELOAD="$hook" QT_QPA_PLATFORM=$1 count "$build/bench/minimal_window")
  r=$(ratio "$routelark" "$minimal")
  echo "(g) start to first frame, $1: Routelark $routelark M, minimal window $minimal M instructions, ratio $r, target at most 1.25  $(verdict "$r" 1.25)"
}
if [ -n "$only" ]; then
  start "$only"
  click "$only"
  exit 0
fi
start offscreen
click offscreen
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on xcb "$build" ||
    echo "(g), (h) on xcb: not measured"
fi

"$build/bench/routelark_bench" --write-heavy-configs "$work"
hello=$(count "$build/bench/core_hello")
for question in calls check; do
  target=2
  [ $question = check ] && target=1.5
  worst=0
  for config in "$work"/OBi202-heavy-*.cfg; do
    n=$(count "$build/cli/routelark-gen" --$question "$config")
    worst=$(awk -v a="$n" -v b="$worst" 'BEGIN { print (a > b ? a : b) }')
  done
  r=$(ratio "$worst" "$hello")
  echo "($( [ $question = calls ] && echo i || echo j )) routelark-gen --$question of the heaviest OBi202 configuration: $worst M, QtCore hello $hello M instructions, ratio $r, target at most $target  $(verdict "$r" $target)"
done
