#!/usr/bin/env bash
# The verdicts the test scripts share (tests/support/verdicts.sh), as each
# kind of script gets them: one that sources verdicts.sh alone, one that
# sources xvfb.sh (whose failures show the game's output too), and one that
# sources frames.sh, and so xvfb.sh twice. For each, what fail and pass
# print, on which stream, and the exit code; nothing after a fail runs.
#   check_verdicts.sh
set -euo pipefail
support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'the game said this\n' >"$work/game.log"
mkdir "$work/empty"
: >"$work/empty/game.log"

failures=0
# check NAME SOURCES LABEL SCRATCH COMMAND WANT_STATUS WANT_OUT WANT_ERR:
# a script that sources each file of SOURCES (space-separated, from
# tests/support), sets check_label=LABEL and scratch=SCRATCH, runs COMMAND
# and then prints "after"; its exit code and both streams must be as
# wanted (the \n in WANT_OUT and WANT_ERR are line ends).
check() {
  local name=$1 sources=$2 label=$3 scratch=$4 command=$5 status=0 file
  local want_out want_err
  want_out=$(printf '%b' "$7")
  want_err=$(printf '%b' "$8")
  {
    echo 'set -euo pipefail'
    for file in $sources; do echo "source '$support/$file'"; done
    echo "check_label='$label' scratch='$scratch'"
    echo "$command"
    echo 'echo after'
  } >"$work/script.sh"
  bash "$work/script.sh" >"$work/out" 2>"$work/err" || status=$?
  local got_out got_err
  got_out=$(cat "$work/out")
  got_err=$(cat "$work/err")
  if [[ $status != "$6" || $got_out != "$want_out" || $got_err != "$want_err" ]]; then
    echo "FAIL: $name: exit code $status (want $6)" >&2
    echo "  stdout: $(printf '%q' "$got_out") (want $(printf '%q' "$want_out"))" >&2
    echo "  stderr: $(printf '%q' "$got_err") (want $(printf '%q' "$want_err"))" >&2
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

game_output='\n--- game output:\nthe game said this'
# NAME  SOURCES  LABEL  SCRATCH  COMMAND  STATUS  STDOUT  STDERR
check "plain fail" verdicts.sh '' "$work" 'fail "no tool"' 1 '' 'FAIL: no tool'
check "plain fail, labelled" verdicts.sh depth-16 "$work" 'fail "no tool"' 1 '' \
  'FAIL: depth-16: no tool'
check "plain pass" verdicts.sh '' "$work" 'pass "all there"' 0 'ok: all there\nafter' ''
check "plain pass, labelled" verdicts.sh tap "$work" 'pass "all there"' 0 \
  'ok: tap: all there\nafter' ''
check "plain fail in a function" verdicts.sh '' "$work" 'f() { fail "deep"; }; f' 1 '' \
  'FAIL: deep'
check "xvfb fail shows the game" xvfb.sh '' "$work" 'fail "no window"' 1 '' \
  "FAIL: no window$game_output"
check "xvfb fail, labelled" xvfb.sh lost "$work" 'fail "no window"' 1 '' \
  "FAIL: lost: no window$game_output"
check "xvfb fail, empty game output" xvfb.sh '' "$work/empty" 'fail "no window"' 1 '' \
  'FAIL: no window'
check "xvfb fail, no scratch" xvfb.sh '' '' 'fail "no window"' 1 '' 'FAIL: no window'
check "xvfb pass" xvfb.sh '' "$work" 'pass "a window"' 0 'ok: a window\nafter' ''
check "frames fail shows the game" frames.sh '' "$work" 'fail "wrong frame"' 1 '' \
  "FAIL: wrong frame$game_output"
check "xvfb, then verdicts again" 'xvfb.sh verdicts.sh' '' "$work" 'fail "again"' 1 '' \
  "FAIL: again$game_output"
check "own details" verdicts.sh '' "$work" \
  'fail_details() { echo "details" >&2; return 3; }; fail "mine"' 1 '' 'FAIL: mine\ndetails'

((failures == 0)) || { echo "FAIL: $failures verdict checks" >&2; exit 1; }
echo "PASS: every verdict as it should be"
