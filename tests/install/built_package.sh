# shellcheck shell=bash disable=SC2034  # sets deb and was_installed for the caller
# Sourced by the scripts that install the .deb check_package.sh built onto
# this machine (apt_package.sh, autopkgtest.sh).

# built_package DEB_DIR: sets deb to the one package there (an absolute
# path), and was_installed to 1 where the game was installed before, so the
# caller can leave the machine as it found it.
built_package() {
  local debs=("$1"/tilvornade_*.deb)
  [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no single package in $1"
  deb=$(realpath "${debs[0]}")
  was_installed=0
  if dpkg-query -W -f='${Status}' tilvornade 2>/dev/null | grep -q 'install ok installed'; then
    was_installed=1
  fi
}

# apt_get ARG...: apt-get without questions, waiting for another apt.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"
}
