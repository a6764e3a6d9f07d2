# Sourced by the test scripts: starts a private X server (Xvfb) for the window
# tests on whatever display number is free, and stops it again.
#
#   start_x_server          # exports DISPLAY and QT_QPA_PLATFORM, or exits 1
#   stop_x_servers          # stops every server started here (run it on EXIT)
#   start_window_manager    # openbox on DISPLAY, once it manages it; or says
#                           # why and returns 1
#   stop_window_manager     # stops it and removes its home folder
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

# openbox keeps its log and settings in the home folder: it gets an empty one
# of its own, so that the tests never touch the real one.
window_manager_pid=
window_manager_home=

start_window_manager() {
  window_manager_home=$(mktemp -d /tmp/jpeg-to-pdf-openbox.XXXXXX)
  local ready=$window_manager_home/ready
  # openbox runs its start-up command once it manages the display.
  HOME=$window_manager_home XDG_CONFIG_HOME=$window_manager_home/.config \
    XDG_CACHE_HOME=$window_manager_home/.cache XDG_DATA_HOME=$window_manager_home/.local/share \
    openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  window_manager_pid=$!
  for _ in $(seq 100); do [ -e "$ready" ] && return 0; sleep 0.1; done
  echo "openbox did not start on display $DISPLAY: the window-manager tests cannot run" >&2
  stop_window_manager
  return 1
}

stop_window_manager() {
  if [ -n "$window_manager_pid" ]; then
    kill "$window_manager_pid" 2>/dev/null || true
    wait "$window_manager_pid" 2>/dev/null || true
  fi
  [ -z "$window_manager_home" ] || rm -rf "$window_manager_home"
  window_manager_pid= window_manager_home=
}
