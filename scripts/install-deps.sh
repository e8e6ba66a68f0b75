#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need.
# Only what is missing is installed; works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  libclang-rt-14-dev valgrind  # libFuzzer for make fuzz (Debian 12's clang is 14); make valgrind
  qemu-user  # the pixel tests on processors this one is not
  libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxtst-dev
  libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev libsdl2-image-dev
  xvfb xauth
  desktop-file-utils appstream
  dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
