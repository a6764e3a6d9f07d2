# Sourced by the test scripts: starts a private X server (Xvfb) for the window
# tests on whatever display number is free, and stops it again.
#
#   start_x_server          # exports DISPLAY and QT_QPA_PLATFORM, or exits 1
#   stop_x_servers          # stops every server started here (run it on EXIT)
#
# Xvfb picks the display itself (-displayfd), so an X server that already holds
# a number is no obstacle, and writes that number only once it accepts
# connections. A server that does not come up within ten seconds stops the run
# at once with its own error output.

x_server_pids=()

start_x_server() {
  local log number_file number=
  log=$(mktemp /tmp/jpeg-to-pdf-xvfb.XXXXXX.log)
  number_file=$(mktemp /tmp/jpeg-to-pdf-xvfb.XXXXXX.display)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  local pid=$!
  x_server_pids+=("$pid")
  for _ in $(seq 100); do
    number=$(tr -dc 0-9 <"$number_file")
    [ -n "$number" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ] || ! kill -0 "$pid" 2>/dev/null || [ ! -S "/tmp/.X11-unix/X$number" ]; then
    echo "The X server (Xvfb) did not start; its output was:" >&2
    sed 's/^/  /' "$log" >&2
    rm -f "$log" "$number_file"
    exit 1
  fi
  rm -f "$log" "$number_file"
  export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
  echo "X server (Xvfb) on display $DISPLAY"
}

stop_x_servers() {
  local pid
  for pid in "${x_server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  x_server_pids=()
}
