# shellcheck shell=bash
# Sourced by dev.sh and the front ends' build scripts.
#
# default_source_date_epoch ROOT
#   Exports SOURCE_DATE_EPOCH, where it is unset, as the time of the last
#   commit of the tree at ROOT, so that every build of one commit stamps the
#   same time into what it makes (archive entries, installers, packages).
#   Outside a git checkout it stays unset, and each tool keeps its own rule.
default_source_date_epoch() {
  [[ -n ${SOURCE_DATE_EPOCH:-} ]] && return 0
  local epoch
  epoch=$(git -C "$1" log -1 --format=%ct 2>/dev/null) || return 0
  [[ -n $epoch ]] && export SOURCE_DATE_EPOCH=$epoch
  return 0
}
