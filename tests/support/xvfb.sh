# shellcheck shell=bash disable=SC2034  # sets XVFB_PID, XVFB_DISPLAY and status for the caller
# Sourced by the scripts that need a private X server (end-to-end, install
# and start-up measurements): starting it, ending process groups, and the
# verdicts of their checks (verdicts.sh), a failure with the game's output.
#
# start_private_xvfb DIR XVFB-ARGS...
#   Starts Xvfb in a process group of its own on a display number it picks
#   itself (-displayfd), with its log in DIR/xvfb.log. Sets XVFB_PID and, once
#   the server accepts clients, XVFB_DISPLAY (":N"). Returns 1 if it did not
#   come up within ten seconds; XVFB_PID is still set so the caller can stop it.
start_private_xvfb() {
  local dir=$1 i
  shift
  : >"$dir/displayfd"
  XVFB_DISPLAY=''
  setsid Xvfb -displayfd 3 "$@" 3>"$dir/displayfd" >"$dir/xvfb.log" 2>&1 </dev/null &
  XVFB_PID=$!
  for ((i = 0; i < 100; i++)); do
    if [[ -s $dir/displayfd ]]; then
      XVFB_DISPLAY=:$(tr -dc 0-9 <"$dir/displayfd")
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# stop_group PID
#   Ends the process group PID leads (each background process of the scripts
#   is started with setsid, so whatever it started goes with it): TERM, up to
#   five seconds, then KILL. An empty PID or a group already gone is fine.
stop_group() {
  local pid=$1 i
  [[ -n $pid ]] || return 0
  kill -TERM -- "-$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# fail WHY / pass WHAT (verdicts.sh)
#   A check's verdict, prefixed with $check_label where the caller sets it.
#   A failure here also shows $scratch/game.log, where the caller keeps the
#   game's output.
# shellcheck source=tests/support/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/verdicts.sh"
fail_details() {
  if [[ -s ${scratch:-}/game.log ]]; then
    echo "--- game output:" >&2
    cat "$scratch/game.log" >&2
  fi
}

# wait_exit PID SECONDS
#   Waits up to SECONDS for the child PID to end and sets status to its exit
#   code; returns 1, status empty, if it is still running then.
wait_exit() {
  local pid=$1 i
  status=''
  for ((i = 0; i < $2 * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}
