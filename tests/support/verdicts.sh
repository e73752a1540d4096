# shellcheck shell=bash
# Sourced by the test scripts, directly or through xvfb.sh: the verdicts of
# their checks.
#
# fail WHY / pass WHAT
#   A check's verdict, prefixed with $check_label where the caller sets it.
#   fail runs fail_details, then ends the script with 1.
# fail_details
#   What a failure shows after its reason: nothing, unless the script or a
#   file it sources (xvfb.sh: the game's output) defines its own before or
#   after this file.
fail() {
  echo "FAIL: ${check_label:+$check_label: }$*" >&2
  fail_details || true
  exit 1
}
pass() { echo "ok: ${check_label:+$check_label: }$*"; }
declare -F fail_details >/dev/null || fail_details() { :; }
