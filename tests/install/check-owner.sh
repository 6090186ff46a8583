#!/usr/bin/env bash
# Root runs the install in a checkout that belongs to another user, as "su -c" from that user's
# shell does: the build tree stays that user's, and the package is installed.
#   check-owner.sh        (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
user=brontel-owner
id "$user" >/dev/null 2>&1 || useradd -m "$user"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
