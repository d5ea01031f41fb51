#!/usr/bin/env bash
# Runs a command under an X server of its own, so parallel tests that drive windows never share one.
# The server picks a free display number itself (-displayfd), which parallel xvfb-run starts can race for.
# Usage: own_xserver.sh COMMAND [ARGS...]
set -u
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 2048x768x24 -nolisten tcp -noreset 3>"$fifo_dir/display" >"$fifo_dir/xvfb.log" 2>&1 &
server=$!
number=""
# The server writes its display number once it accepts clients; give up after 20 s.
read -r -t 20 number <"$fifo_dir/display"
if [ -z "$number" ]; then
  echo "own_xserver: Xvfb did not start" >&2
  cat "$fifo_dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$fifo_dir"
  exit 125
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$fifo_dir"
exit $status
