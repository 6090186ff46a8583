#!/usr/bin/env bash
# Root runs the install in a checkout that belongs to another user, as "su -c" from that user's
# shell does: the build tree stays that user's, and the package is installed. Then that user,
# given sudo, runs the install as the README says, with a package missing: apt hears the
# noninteractive front end through sudo, debconf finds its front end, and no file in the home folder is
# left to root.
#   check-owner.sh        (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
user=brontel-owner
id "$user" >/dev/null 2>&1 || useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)
work=$(mktemp -d)
probe=/etc/apt/apt.conf.d/99brontel-front-end
heard=$(mktemp)
trap 'rm -rf "$work" "$heard" "$probe" /etc/sudoers.d/brontel-owner' EXIT
git clone -q "$here" "$work/brontel"
chown -R "$user:" "$work"
if ! (cd "$work/brontel" && bash scripts/quickstart.sh install >"$work/install.log" 2>&1); then
  tail -n 30 "$work/install.log"
  exit 1
fi
stray=$(find "$work/brontel/build" ! -user "$user" | head -n 5)
[ -z "$stray" ] || { echo "left to root in $user's checkout: $stray"; exit 1; }
dpkg-query -W -f='${Status}' brontel | grep -q "install ok installed"
echo "install as root in $user's checkout: the build tree stays $user's, and brontel is installed"

command -v sudo >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q sudo >/dev/null
echo "$user ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/brontel-owner
chmod 440 /etc/sudoers.d/brontel-owner
# What dpkg's environment holds when apt starts it, as root writes it down.
chmod 666 "$heard"
echo "DPkg::Pre-Invoke { \"printenv DEBIAN_FRONTEND >>$heard || echo unset >>$heard\"; };" >"$probe"
# A package the install needs and nothing else does, so that the user's run installs it.
dpkg -r help2man >/dev/null
log=$work/sudo.log
if ! runuser -u "$user" -- env -C "$work/brontel" HOME="$home" \
    bash scripts/quickstart.sh install >"$log" 2>&1; then
  tail -n 30 "$log"
  exit 1
fi
dpkg-query -W -f='${Status}' help2man | grep -q "install ok installed"
if grep -n "debconf: unable" "$log"; then echo "debconf warns a sudo user"; exit 1; fi
if grep -vx noninteractive "$heard"; then echo "apt lost DEBIAN_FRONTEND through sudo"; exit 1; fi
[ -s "$heard" ] || { echo "apt ran no package as the sudo user"; exit 1; }
stray=$(find "$home" "$work/brontel" ! -user "$user" | head -n 5)
[ -z "$stray" ] || { echo "left to root in $user's home or checkout: $stray"; exit 1; }
echo "install as $user with sudo: apt runs noninteractive, and every file stays $user's"
