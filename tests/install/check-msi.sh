#!/usr/bin/env bash
# Installs the MSI under wine as Group Policy or a user would, silently: the files go to Program
# Files, brontel-cli.exe runs from there, the Start menu has the window, installed programs list
# Brontel with its version; a newer MSI replaces it; removing it leaves nothing. Then the winget
# and Scoop manifests hold the ZIP's hash and name files that the ZIP holds.
#   check-msi.sh BUILD_DIR VERSION     (a MinGW build whose ZIP and installers are made)
set -euo pipefail
build=$(realpath "$1")
version=$2
msi=$build/brontel-$version-x64.msi
zip=$build/brontel-$version-windows-x64.zip
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { printf 'Z:%s' "${1//\//\\}"; }
installed="$WINEPREFIX/drive_c/Program Files/Brontel"
# The Start menu entry, for all users or for this one.
shortcut() { find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Brontel.lnk' 2>/dev/null; }
# The versions that installed programs list for Brontel, one a line.
listed() {
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk '/DisplayName/ && /Brontel/ { name = 1; next }
      name && /DisplayVersion/ { print $NF; name = 0 }'
}
fail() { echo "MSI: $*"; exit 1; }

start=$(date +%s%N)
"$wine" msiexec /i "$(win "$msi")" /qn || fail "msiexec /i failed"
echo "installed in $((($(date +%s%N) - start) / 1000000)) ms, $(stat -c %s "$msi") bytes"
for file in brontel.exe brontel-cli.exe LICENSE lib/cmake/Brontel/BrontelConfig.cmake; do
  [ -f "$installed/$file" ] || fail "$file is not in Program Files"
done
"$wine" "C:\\Program Files\\Brontel\\brontel-cli.exe" --version | grep -q "^brontel-cli ${version%.*}" ||
  fail "brontel-cli.exe does not run from Program Files"
[ -n "$(shortcut)" ] || fail "the Start menu has no entry"
[ "$(listed)" = "$version" ] || fail "installed programs list '$(listed)', not $version"

# A newer version replaces this one: the same upgrade code.
cp "$zip" "$work/"
bash "$(dirname "$0")/../../packaging/windows-installers.sh" "$work/$(basename "$zip")" 9.9.9 >/dev/null
"$wine" msiexec /i "$(win "$work/brontel-9.9.9-x64.msi")" /qn || fail "the upgrade failed"
[ "$(listed)" = "9.9.9" ] || fail "after the upgrade installed programs list '$(listed)'"
"$wine" msiexec /x "$(win "$work/brontel-9.9.9-x64.msi")" /qn || fail "msiexec /x failed"
[ ! -e "$installed" ] || fail "Program Files still holds: $(find "$installed" | head -n 3)"
[ -z "$(shortcut)" ] || fail "the Start menu entry is left"
[ -z "$(listed)" ] || fail "installed programs still list Brontel"
echo "MSI: installs per machine, runs, upgrades and removes every file and entry"

hash=$(sha256sum "$zip" | cut -d' ' -f1)
grep -qi "InstallerSha256: $hash" "$build/winget/Brontel.Brontel.installer.yaml" ||
  fail "the winget manifest does not hold the ZIP's SHA-256"
grep -q "\"hash\": \"$hash\"" "$build/brontel.json" || fail "the Scoop manifest does not hold it"
contents=$(unzip -Z1 "$zip")
for file in $(sed -n 's/.*RelativeFilePath: //p' "$build/winget/Brontel.Brontel.installer.yaml") \
  $(sed -n 's/.*"bin": \[\(.*\)\],*/\1/p' "$build/brontel.json" | tr -d '",'); do
  grep -qx "$file" <<<"$contents" || fail "a manifest names $file, which the ZIP lacks"
done
echo "winget and Scoop: the manifests hold the ZIP's hash and name files it holds"
