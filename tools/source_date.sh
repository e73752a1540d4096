# shellcheck shell=bash
# Sourced by dev.sh, the front ends' build scripts and the Windows packaging.
#
# default_source_date_epoch ROOT
#   Exports SOURCE_DATE_EPOCH, where it is unset, as the time of the last
#   commit of the tree at ROOT, so that every build of one commit stamps the
#   same time into what it makes (archive entries, installers, packages).
#   A tree without git history (an unpacked source archive) takes the time
#   of the newest entry of debian/changelog, as dpkg-buildpackage would: it
#   travels with the sources and moves with each release. Without either it
#   stays unset, and each tool keeps its own rule.
default_source_date_epoch() {
  [[ -n ${SOURCE_DATE_EPOCH:-} ]] && return 0
  local epoch
  epoch=$(git -C "$1" log -1 --format=%ct 2>/dev/null) || epoch=
  if [[ -z $epoch && -r $1/debian/changelog ]]; then
    # The maintainer line: " -- NAME <MAIL>  RFC 2822 DATE".
    local stamp
    stamp=$(sed -n 's/^ -- .*>  //p' "$1/debian/changelog" | head -n 1)
    [[ -n $stamp ]] && epoch=$(date -d "$stamp" +%s 2>/dev/null) || epoch=
  fi
  [[ -n $epoch ]] && export SOURCE_DATE_EPOCH=$epoch
  return 0
}
