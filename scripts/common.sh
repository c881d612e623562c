# Sourced by the other scripts: changes to the repository's root and sets the machine up.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

# install_packages PACKAGE...: installs those of the Debian packages that are missing.
install_packages() {
  local package missing=() as_root=()
  command -v dpkg-query >/dev/null || fail "this needs Debian 12; elsewhere install the equivalents of: $*"
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  local advice="as root, run: apt-get install --no-install-recommends ${missing[*]}"
  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "packages are missing and there is no sudo; $advice"
    as_root=(sudo)
  fi
  echo "Installing ${missing[*]}"
  local log
  log=$(mktemp)
  # apt's chatter is shown only when the installation fails.
  if ! { "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -qq -y --no-install-recommends "${missing[@]}"; } &>"$log"; then
    cat "$log" >&2
    rm -f "$log"
    fail "the packages could not be installed; $advice"
  fi
  rm -f "$log"
}

# install_for PRESET
install_for() {
  local preset=$1 packages=(cmake ninja-build g++ googletest)
  case $preset in
    linux) packages+=(libunicorn-dev zlib1g-dev libbenchmark-dev) ;;
    sanitize) packages+=(libunicorn-dev zlib1g-dev clang libclang-rt-14-dev llvm) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64 locales) ;;
    *) fail "no preset \"$preset\"; there are linux, sanitize and windows" ;;
  esac
  install_packages "${packages[@]}"
}

# configure PRESET
configure() {
  install_for "$1"
  [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level=WARNING >/dev/null
}

# build PRESET [TARGET...]: installs what the preset needs and builds the targets, or everything.
build() {
  local preset=$1
  shift
  configure "$preset"
  cmake --build --preset "$preset" ${1:+--target "$@"}
}

# build_quietly PRESET [TARGET...]: the same, showing the compiler's output only when it fails.
build_quietly() {
  install_for "$1"
  mkdir -p build
  build "$@" >"build/$1.log" || {
    cat "build/$1.log" >&2
    fail "the $1 build failed"
  }
}
