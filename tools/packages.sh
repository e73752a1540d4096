# shellcheck shell=bash
# Sourced by dev.sh, the front ends' build scripts and the scripts that
# build the packages again in a copy of the tree.
#
# log MESSAGE...
#   A step's heading on standard error.
log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

# JOBS
#   How many build and test jobs run at once: JOBS from the environment, or
#   one a CPU.
if [[ ! ${JOBS:-} =~ ^[1-9][0-9]*$ ]]; then
  JOBS=$(nproc 2>/dev/null || echo 2)
fi

# install_packages PACKAGE...
#   Installs with apt-get those of the Debian packages that are not installed
#   yet, as root or through sudo; does nothing when all are there.
install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  log "installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# copy_sources SRC DEST
#   Copies the files a clone of SRC has, new files not yet committed
#   included, into DEST, without the build folders; where SRC is no git
#   checkout, the whole tree but build/ and .git.
copy_sources() {
  local src=$1 dest=$2
  mkdir -p "$dest"
  if git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z -co --exclude-standard |
      tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$dest"
  else
    (cd "$src" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$dest"
  fi
}
