#!/usr/bin/env bash
# Installs the Debian packages the project needs; only what is missing is installed; works as
# root or through sudo.
#
# Usage: install-deps.sh [run|kit|test]
#   run   building and running the program (make run)
#   kit   and the skin kit and the skin generators (make install, make skins)
#   test  and everything the tests, the checks and the packages use (make test; the default)
set -euo pipefail

run_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libwayland-dev)
kit_packages=(libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev libjpeg-dev libtiff-dev libwebp-dev
  libsdl2-image-dev libsndfile1-dev)
test_packages=(
  clang clang-format
  libclang-rt-14-dev valgrind  # libFuzzer for make fuzz (Debian 12's clang is 14); make valgrind
  qemu-user  # the pixel tests on processors this one is not, and make test-aarch64
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libx11-dev libxtst-dev
  strace  # the kit's writers killed and refused at every file call (tests/e2e/killed_writers.sh)
  xvfb xauth
  weston  # the program on a Wayland compositor, nested in Xvfb (the e2e tests, make bench)
  desktop-file-utils appstream
  dpkg-dev file lintian
  emscripten chromium  # the web page (make web) and its tests in headless Chromium
  g++-aarch64-linux-gnu  # make test-aarch64
  g++-mingw-w64-x86-64-posix googletest wine64 nsis unzip  # make windows, make test under wine
)
# Node.js and npm may come from elsewhere than Debian (the machine's own Node); Debian's are
# installed only when there is none.
command -v node >/dev/null 2>&1 || test_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

# The web page's test tools, from the npm registry as the committed lock file names them.
install_npm_packages() {
  [ "$mode" = test ] || return 0
  local folder
  folder="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if ! cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"; then
    echo "install-deps: installing the web tests' npm packages"
    npm ci --prefix "$folder" --no-audit --no-fund --loglevel=error
    cp "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"
  fi
}

mode="${1:-test}"
case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  kit) packages=("${run_packages[@]}" "${kit_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${kit_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: install-deps.sh [run|kit|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_npm_packages
