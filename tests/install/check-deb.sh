#!/usr/bin/env bash
# Installs the .deb with apt-get --no-install-recommends into a fresh Debian made with
# debootstrap, where no Qt was installed before, and checks that the window starts under Xvfb
# and the CLI converts. A fresh Debian made once is kept in CACHE and copied for every run.
#   check-deb.sh DEB CACHE     (as root)
set -euo pipefail
deb=$(realpath "$1")
cache=$2
here=$(cd "$(dirname "$0")" && pwd)
mirror=${BRONTEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# shellcheck source=/dev/null  # the machine's own
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

if [ ! -x "$cache/usr/bin/apt-get" ]; then
  rm -rf "$cache"
  debootstrap --variant=minbase "$suite" "$cache.new" "$mirror" >/dev/null
  mv "$cache.new" "$cache"
fi
root=$(mktemp -d)
cp -a "$cache/." "$root"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts" 2>/dev/null || true  # apt only logs better with it
mount -t proc proc "$root/proc"
# Lazily: a process of the check may still hold them for a moment. --one-file-system keeps rm
# out of the host's /dev and /proc whatever happens.
trap 'umount -l "$root/proc" "$root/dev/pts" "$root/dev" 2>/dev/null
      rm -rf --one-file-system "$root" 2>/dev/null; true' EXIT
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/brontel.deb"
cp "$here/check-installed.sh" "$root/tmp/"
inside() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }

# shellcheck disable=SC2016  # dpkg-query's own field
if inside dpkg-query -W -f='${Package}\n' 'libqt6*' 2>/dev/null | grep -q .; then
  echo "the chroot already has Qt"; exit 1
fi
inside apt-get update -qq
inside apt-get install -y -qq --no-install-recommends /tmp/brontel.deb >/dev/null 2>&1
inside bash /tmp/check-installed.sh /usr

# The window must come up: Xvfb from Debian, the window's title looked up with xwininfo.
inside apt-get install -y -qq --no-install-recommends xvfb x11-utils >/dev/null 2>&1
printf 'BM0123456789' >"$root/tmp/logo.bmp"
# shellcheck disable=SC2016  # expanded by the shell in the chroot
inside sh -c 'Xvfb -displayfd 1 -screen 0 1024x768x24 >/tmp/display 2>/dev/null & xvfb=$!
  for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 /tmp/display)
  brontel /tmp/logo.bmp >/tmp/brontel.log 2>&1 & app=$!
  found=1
  for _ in $(seq 50); do
    if xwininfo -root -tree | grep -q "Brontel 1.3"; then found=0; break; fi
    sleep 0.2
  done
  kill $app $xvfb 2>/dev/null
  wait
  [ $found -eq 0 ] || cat /tmp/brontel.log
  exit $found'
echo "the .deb installs without recommends on a machine without Qt; window and CLI work"
