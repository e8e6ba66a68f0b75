#!/usr/bin/env bash
# Runs the pixel, font, drawing and shipped-frame tests with the pixel loops forced to their
# AVX-512 kernels (ORACULIX_CPU=avx512) on an AVX-512 processor that Bochs emulates, for
# machines without one (qemu-x86_64 emulates none). The tests are built static in their own
# folder and started by a busybox shell as init from an initramfs; Debian's kernel boots from
# an ISOLINUX CD image; the guest's serial console is the log read for the result.
# Needs the Debian packages bochs, bochsbios, vgabios, busybox-static, isolinux,
# syslinux-common, xorriso and cpio (installed here when run as root), and a download of
# linux-image-amd64 (its kernel only; nothing is installed from it).
# Usage: avx512-bochs.sh [BUILD_FOLDER]   (AVX512_TIMEOUT=seconds, 2400 unless told)
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build=$(realpath -m "${1:-$source_dir/build-avx512}")
timeout_seconds=${AVX512_TIMEOUT:-2400}
jobs=${JOBS:-4}
# AVX-512 F, CD, DQ, BW and VL. (Bochs 2.7's tigerlake model stops the kernel early in boot.)
model=corei7_skylake_x

packages=(bochs bochsbios vgabios busybox-static isolinux syslinux-common xorriso cpio)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "avx512-bochs: needs the Debian packages: ${missing[*]}" >&2
    exit 1
  fi
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null || exit 1
fi

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORACULIX_BACKEND=none -DORACULIX_SKIN_KIT=OFF -DCMAKE_EXE_LINKER_FLAGS=-static \
  >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target test_skin test_widgets test_oracle || exit 1

# The kernel of Debian's linux-image-amd64, unpacked from the package without installing it.
work="$build/bochs"
rm -rf "$work/root" "$work/cd"
mkdir -p "$work/kernel" "$work/root/bin" "$work/root/skins" "$work/cd"
kernel=$(ls "$work"/kernel/boot/vmlinuz-* 2>/dev/null | head -1)
if [ -z "$kernel" ]; then
  (cd "$work/kernel" && rm -f ./*.deb &&
    apt-get download "$(apt-cache depends linux-image-amd64 | sed -n 's/ *Depends: //p' | head -1)" \
      >/dev/null &&
    dpkg-deb --fsys-tarfile ./*.deb | tar -x ./boot) || exit 1
  kernel=$(ls "$work"/kernel/boot/vmlinuz-* | head -1)
fi

# The initramfs: busybox, the tests, the shipped skins and an init that runs the tests and
# powers off. Its result line is what this script looks for in the serial log.
root="$work/root"
cp /bin/busybox "$root/bin/busybox"
cp "$build"/tests/test_skin "$build"/tests/test_widgets "$build"/tests/test_oracle "$root/bin/"
cp -r "$source_dir"/skins/. "$root/skins/"
cat >"$root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /tmp
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs tmp /tmp
exec >/dev/ttyS0 2>&1
echo "avx512-flags: $(grep -o 'avx512[a-z_]*' /proc/cpuinfo | sort -u | tr '\n' ' ')"
export ORACULIX_CPU=avx512 ORACULIX_SOURCE_DIR=/ GTEST_COLOR=no
status=0
test_skin --gtest_filter='Pixel*:Font*' || status=1
test_widgets --gtest_filter='Drawing.*' || status=1
test_oracle --gtest_filter='ShippedFrames.*' || status=1
echo "avx512-result: $status"
sleep 3  # lets the serial line drain
poweroff -f
EOF
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/cd/initrd.gz" || exit 1

cp "$kernel" "$work/cd/vmlinuz"
cp /usr/lib/ISOLINUX/isolinux.bin /usr/lib/syslinux/modules/bios/ldlinux.c32 "$work/cd/"
# Bochs reports a wrong compacted XSAVE size and no size for the protection-key state (PKRU),
# for which the kernel would turn XSAVE, and with it AVX, off: it is told to leave XSAVEC,
# XSAVES and protection keys aside (CPUID bits 321, 323, 515).
cat >"$work/cd/isolinux.cfg" <<'EOF'
SERIAL 0 115200
DEFAULT linux
PROMPT 0
LABEL linux
  KERNEL /vmlinuz
  INITRD /initrd.gz
  APPEND console=ttyS0,115200 clearcpuid=321,323,515 quiet panic=-1 rdinit=/init
EOF
xorriso -as mkisofs -quiet -o "$work/cd.iso" -b isolinux.bin -c boot.cat -no-emul-boot \
  -boot-load-size 4 -boot-info-table "$work/cd" || exit 1

serial="$work/serial.log"
rm -f "$serial"
cat >"$work/bochsrc" <<EOF
megs: 1024
cpu: model=$model, count=1, ips=200000000
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
ata0-master: type=cdrom, path=$work/cd.iso, status=inserted
boot: cdrom
# No screen (the VNC display, waiting for no viewer) and no sound: the sound mixer aborts
# where the machine has no sound card.
display_library: rfb, options="timeout=0"
com1: enabled=1, mode=file, dev=$serial
clock: sync=none, time0=local
log: $work/bochs.log
panic: action=fatal
error: action=report
info: action=ignore
speaker: enabled=0
sound: driver=dummy
EOF
# Debian's Bochs has its debugger built in and waits at its prompt: it is told to go on.
echo continue >"$work/debugger"

echo "avx512-bochs: booting Bochs ($model); the guest's console is $serial"
(cd "$work" && exec bochs -q -f "$work/bochsrc" -rc "$work/debugger" >"$work/bochs.out" 2>&1 </dev/null) &
bochs_pid=$!
started=$SECONDS
while kill -0 "$bochs_pid" 2>/dev/null; do
  if grep -q "^avx512-result:" "$serial" 2>/dev/null; then
    sleep 2
    kill "$bochs_pid" 2>/dev/null
    break
  fi
  if [ $((SECONDS - started)) -ge "$timeout_seconds" ]; then
    kill "$bochs_pid" 2>/dev/null
    echo "avx512-bochs: no result within $timeout_seconds s; see $serial and $work/bochs.log" >&2
    exit 1
  fi
  sleep 5
done
wait "$bochs_pid" 2>/dev/null

tr -d '\r' <"$serial" | grep -E "^avx512-flags|^\[ *(PASSED|FAILED|SKIPPED) |^\[==========\]|not run"
result=$(tr -d '\r' <"$serial" | sed -n 's/^avx512-result: //p')
if ! tr -d '\r' <"$serial" | grep -q "^avx512-flags: .*avx512f"; then
  echo "avx512-bochs: the emulated processor showed no AVX-512" >&2
  exit 1
fi
if tr -d '\r' <"$serial" | grep -q "not run, this processor has"; then
  echo "avx512-bochs: some kernels were not run" >&2
  exit 1
fi
if [ "$result" != 0 ]; then
  echo "avx512-bochs: FAILED (${result:-no result}); see $serial" >&2
  exit 1
fi
echo "avx512-bochs: passed with the AVX-512 kernels, in $((SECONDS - started)) s"
