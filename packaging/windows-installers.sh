#!/usr/bin/env bash
# Makes, beside the Windows ZIP, what Windows users install from: an MSI with wixl (per machine
# into Program Files, a Start menu entry for the window, an entry under installed programs with
# the version, and one upgrade code, so that a newer MSI replaces an older one), a winget
# manifest (the ZIP with its two portable programs) and a Scoop manifest, both with the ZIP's
# SHA-256.
#   windows-installers.sh ZIP VERSION      (RELEASE_URL: the folder the ZIP is published in)
set -euo pipefail
zip=$(realpath "$1")
version=$2
out=$(dirname "$zip")
name=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/stage"
# Never changes: Windows knows every version of Brontel by it.
upgrade_code=6F2B8C1E-5A3D-4E7B-9C2F-1D4A6B8E0C31

# The components of the files in folder $1 of the staging tree, by its path below the stage.
components() {
  local folder=$1 file id
  for file in "$work/stage/$folder"*; do
    [ -f "$file" ] || continue
    id=$(printf '%s' "${file#"$work/stage/"}" | tr -c 'A-Za-z0-9' '_')
    # wixl takes sources by paths relative to where it runs.
    printf '          <Component Id="C_%s" Guid="*" Win64="yes"><File Id="F_%s" Source="%s" KeyPath="yes"/></Component>\n' \
      "$id" "$id" "stage/${file#"$work/stage/"}"
  done
}
{
  cat <<WXS
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Brontel" Language="1033" Version="$version"
           Manufacturer="The Brontel developers" UpgradeCode="$upgrade_code">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Description="Brontel $version: any file into a C byte array for STM32 flash, and back"/>
    <MajorUpgrade DowngradeErrorMessage="A newer Brontel is installed."/>
    <Media Id="1" Cabinet="brontel.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Brontel">
$(components "")
          <Directory Id="LibFolder" Name="lib">
            <Directory Id="CMakeFolder" Name="cmake">
              <Directory Id="PackageFolder" Name="Brontel">
$(components "lib/cmake/Brontel/")
              </Directory>
            </Directory>
          </Directory>
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Component Id="StartMenu" Guid="*" Win64="yes">
          <Shortcut Id="WindowShortcut" Name="Brontel" Target="[INSTALLDIR]brontel.exe"
                    WorkingDirectory="INSTALLDIR"/>
          <RegistryValue Root="HKLM" Key="Software\\Brontel" Name="StartMenu" Type="integer"
                         Value="1" KeyPath="yes"/>
        </Component>
      </Directory>
    </Directory>
    <Feature Id="Brontel" Level="1">
WXS
  grep -o 'Component Id="[^"]*"' <<<"$(components ""; components "lib/cmake/Brontel/")" |
    sed 's/Component Id="\(.*\)"/      <ComponentRef Id="\1"\/>/'
  cat <<'WXS'
      <ComponentRef Id="StartMenu"/>
    </Feature>
  </Product>
</Wix>
WXS
} >"$work/brontel.wxs"
(cd "$work" && wixl -a x64 -o "$out/brontel-$version-x64.msi" brontel.wxs)

hash=$(sha256sum "$zip" | cut -d' ' -f1)
# Where the release publishes the ZIP; RELEASE_URL says another folder.
url="${RELEASE_URL:-https://www.brontel.example/download/$version}/$name.zip"
mkdir -p "$out/winget"
cat >"$out/winget/Brontel.Brontel.yaml" <<YAML
PackageIdentifier: Brontel.Brontel
PackageVersion: $version
DefaultLocale: en-US
ManifestType: version
ManifestVersion: 1.6.0
YAML
cat >"$out/winget/Brontel.Brontel.installer.yaml" <<YAML
PackageIdentifier: Brontel.Brontel
PackageVersion: $version
InstallerType: zip
NestedInstallerType: portable
NestedInstallerFiles:
  - RelativeFilePath: brontel.exe
    PortableCommandAlias: brontel
  - RelativeFilePath: brontel-cli.exe
    PortableCommandAlias: brontel-cli
Installers:
  - Architecture: x64
    InstallerUrl: $url
    InstallerSha256: ${hash^^}
ManifestType: installer
ManifestVersion: 1.6.0
YAML
cat >"$out/winget/Brontel.Brontel.locale.en-US.yaml" <<YAML
PackageIdentifier: Brontel.Brontel
PackageVersion: $version
PackageLocale: en-US
Publisher: The Brontel developers
PackageName: Brontel
License: MIT
ShortDescription: Turns any file into a C byte array for STM32 flash, and back.
ManifestType: defaultLocale
ManifestVersion: 1.6.0
YAML
cat >"$out/brontel.json" <<JSON
{
  "version": "$version",
  "description": "Turns any file into a C byte array for STM32 flash, and back.",
  "homepage": "https://www.brontel.example",
  "license": "MIT",
  "architecture": {
    "64bit": {
      "url": "$url",
      "hash": "$hash"
    }
  },
  "bin": ["brontel-cli.exe", "brontel.exe"],
  "shortcuts": [["brontel.exe", "Brontel"]]
}
JSON
echo "made $out/brontel-$version-x64.msi, $out/winget/ and $out/brontel.json"
