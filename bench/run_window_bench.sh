#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# The window benchmarks of a build: on the offscreen platform, then on a
# virtual X server when xvfb-run is installed. Usage:
#   bench/run_window_bench.sh [build dir] [routelark_window_bench options]
set -e
build=${1:-build/release}
[ $# -gt 0 ] && shift
bench="$build/bench/routelark_window_bench"
# Qt wants a private runtime directory and complains on every start without.
if [ -z "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
QT_QPA_PLATFORM=offscreen "$bench" "$@"
if command -v xvfb-run >/dev/null 2>&1; then
  echo
  xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$bench" "$@"
fi
