#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the window or the tests.
#   run    Release build, then start the window
#   test   build and run every test (warnings are errors when CI is set)
#   asan   the tests under AddressSanitizer and UBSan
#   fuzz   the fuzz targets of the byte-literal scanner, the image readers and the GDB client,
#          FUZZ_SECONDS each (default 30)
#   deb    build the .deb, check it with lintian, appstreamcli and man, install it into a fresh
#          Debian made with debootstrap and check the window and the CLI there
#   install  build the .deb and install it with apt
#   windows  cross-compile the window, the CLI and the tests with MinGW-w64, run the tests in wine,
#          drive the window there under Xvfb, pack the ZIP for Windows, and make and try the MSI,
#          the winget and the Scoop manifests
#   wine   cross-compile the window and start it under wine, in the prefix that windows uses
#   firmware build the README's firmware examples for a Cortex-M4 against an installed Brontel,
#          check that a same-size change of an asset gets through ccache, run a firmware for every
#          form on QEMU's Cortex-M4, and check its memory through QEMU's GDB server
#   bench    build the benchmarks and install what bench/*.sh need (xxd, GNU time, the compilers)
#   format   fail when a C++ file differs from clang-format's layout, or when a script has
#          anything that shellcheck finds
#   naming   fail when a free function breaks the naming rule of .clang-tidy, then report the most
#          complex functions (scripts/complexity.sh), which fails nothing
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  libxkbcommon-dev libxxhash-dev fonts-liberation2 help2man dpkg-dev file)
# The compilers that the generated C is built and timed with.
arm=(gcc-arm-none-eabi libnewlib-arm-none-eabi)
# What the tests compile the generated C with, for every platform, and drive the window with.
test_tools=(clang clang-19 lld-19 llvm g++-mingw-w64-x86-64-posix "${arm[@]}" xvfb xauth xdotool
  at-spi2-core python3-pyatspi dbus openbox x11-utils shellcheck srecord strace)
case "$mode" in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  deb) packages+=(lintian appstream desktop-file-utils man-db debootstrap) ;;
  firmware) packages=(cmake ninja-build g++ make libxxhash-dev "${arm[@]}" ccache clang-19
    qemu-system-arm gdb-multiarch) ;;
  windows) packages=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest libxxhash-dev wine
    wine64 unzip xvfb xdotool xclip imagemagick "${arm[@]}" qemu-system-arm gdb-multiarch wixl
    msitools) ;;
  wine) packages=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest libxxhash-dev wine
    wine64) ;;
  format) packages=(clang-format shellcheck) ;;
  naming) packages+=(clang-tidy python3 g++-mingw-w64-x86-64-posix googletest) ;;
  bench) packages+=(xxd xxhash time clang-19 "${arm[@]}" qemu-system-arm gdb-multiarch) ;;
  test|asan) packages+=("${test_tools[@]}") ;;
  # xvfb-run, which the hint for a machine without a display names, needs xauth beside xvfb.
  run) packages+=(xvfb xauth) ;;
  install) ;;
  *) echo "usage: $0 run|test|asan|fuzz|deb|install|windows|wine|firmware|bench|format|naming" >&2
    exit 2 ;;
esac

# The packages of "$@" that are not installed.
not_installed() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
# Installing needs root: as another user, sudo. Told before anything is built.
sudo=()
if [ "$(id -u)" -ne 0 ] && { ((${#missing[@]})) || [ "$mode" = install ]; }; then
  if ! command -v sudo >/dev/null; then
    echo "This needs to install packages as root, and this system has no sudo." >&2
    if ((${#missing[@]})); then
      # run and test are asked for together, so that root is asked once.
      ask=("${missing[@]}")
      if [ "$mode" = run ] || [ "$mode" = test ]; then
        mapfile -t ask < <(not_installed "${packages[@]}" "${test_tools[@]}" | sort -u)
      fi
      # What they take, as far as the package lists tell without root.
      size=$(apt-get -s install --no-install-recommends "${ask[@]}" 2>/dev/null |
        awk '/^Inst /{print $2}' | xargs -r apt-cache show --no-all-versions 2>/dev/null |
        awk '/^Installed-Size:/{kb+=$2} END{if (kb) printf " (about %.1f MB)", kb/1024}')
      echo "Install them as root${size}, then run this again:" >&2
      echo "  su -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${ask[*]}'" >&2
    else
      # As root it still builds as you, and only installs as root.
      echo "Run it as root, which builds as you and only installs as root:" >&2
      echo "  su -c 'cd $(printf %q "$PWD") && bash scripts/quickstart.sh $mode'" >&2
    fi
    exit 1
  fi
  sudo=(sudo)
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  # sudo drops the environment: env sets the front end after it.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

werror=()
[ -n "${CI:-}" ] && werror=(-DBRONTEL_WERROR=ON)
# Root in a checkout that is another user's builds as that user, so that the build tree stays
# theirs; only installing takes root.
as_owner=()
owner=$(stat -c %U .)
if [ "$(id -u)" -eq 0 ] && [ "$owner" != root ] && command -v runuser >/dev/null; then
  as_owner=(runuser -u "$owner" --)
fi
# What takes long to make and never changes with the code (the fresh Debian of the deb check,
# the wine prefix) is kept here, so a fresh clone reuses it.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/brontel
mkdir -p "$cache"
jobs=$(nproc 2>/dev/null || echo 2)
version=$(sed -n 's/^project(Brontel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

case "$mode" in
  run)
    cmake --preset release "${werror[@]}" >/dev/null
    cmake --build --preset release -j "$jobs" --target brontel brontel-cli
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Built build/release/brontel, but the window needs a desktop session, and there is no" >&2
      echo "X11 or Wayland display here (over ssh, in a container). Instead:" >&2
      echo "  build/release/cli/brontel-cli --help          # the same engine on the command line" >&2
      echo "  xvfb-run -a build/release/brontel             # the window on a virtual display (xvfb)" >&2
      exit 1
    fi
    exec ./build/release/brontel
    ;;
  test|asan)
    preset=$([ "$mode" = test ] && echo release || echo asan)
    cmake --preset "$preset" "${werror[@]}" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
    ;;
  fuzz)
    cmake --preset fuzz "${werror[@]}" >/dev/null
    cmake --build --preset fuzz -j "$jobs" --target scanner_fuzz elf_fuzz records_fuzz gdb_fuzz
    corpora=$(mktemp -d)
    trap 'rm -rf "$corpora"' EXIT
    mkdir "$corpora/scanner" "$corpora/elf" "$corpora/records" "$corpora/gdb"
    # What QEMU's GDB server sends for qSupported, "?" and a read, to start from.
    # shellcheck disable=SC2016  # the "$" of the protocol's packets
    printf '+$PacketSize=1000;qXfer:features:read+#a5+$T05thread:01;#07+$#00+$0102*"03#00' \
      >"$corpora/gdb/qemu"
    cp tests/fuzz/seeds/* "$corpora/scanner"/
    cp tests/fuzz/seeds-records/* "$corpora/records"/
    # Small real ELF files to start from: an object and a program of the host compiler.
    printf 'const unsigned char File1_Table[] = {1, 2};\nint File1;\nint main(void) { return 0; }\n' \
      >"$corpora/tiny.c"
    cc -c "$corpora/tiny.c" -o "$corpora/elf/tiny.o"
    cc -s -Os "$corpora/tiny.c" -o "$corpora/elf/tiny-stripped"
    for target in scanner elf records gdb; do
      log=build/fuzz/$target.log
      if ! "./build/fuzz/tests/fuzz/${target}_fuzz" -max_total_time="${FUZZ_SECONDS:-30}" \
          -max_len=4096 -print_final_stats=1 "$corpora/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        exit 1
      fi
      echo "$target: $(grep -E '^Done' "$log" || grep -E 'stat::number_of_executed_units' "$log")"
    done
    ;;
  deb|install)
    "${as_owner[@]}" cmake --preset release "${werror[@]}" >/dev/null
    "${as_owner[@]}" cmake --build --preset release -j "$jobs"
    # CPack tells every step on standard error; shown only when it fails.
    "${as_owner[@]}" sh -c 'cd build/release && cpack >cpack.log 2>&1' ||
      { cat build/release/cpack.log; exit 1; }
    deb=build/release/brontel_${version}_$(dpkg --print-architecture).deb
    if [ "$mode" = install ]; then
      "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "./$deb"
      exit
    fi
    lint=(lintian)
    [ "$(id -u)" -eq 0 ] && lint+=(--allow-root)
    "${lint[@]}" --fail-on error,warning "$deb"
    if "${lint[@]}" -I "$deb" | grep hardening-; then echo "$deb: hardening is missing"; exit 1; fi
    appstreamcli validate --no-net build/release/packaging/*.metainfo.xml
    desktop-file-validate packaging/*.desktop
    for page in build/release/packaging/gz/*.1.gz; do
      MANWIDTH=80 man -l "$page" 2>&1 >/dev/null | (! grep .) || { echo "$page: man warns"; exit 1; }
    done
    # The fresh Debian is root's files: another user's is kept in the system's cache instead of
    # the home folder, where that user could not remove it.
    debian_root=$cache/debian-root
    [ "$(id -u)" -eq 0 ] || debian_root=/var/cache/brontel/debian-root
    "${sudo[@]}" bash tests/install/check-deb.sh "$deb" "$debian_root"
    # Where CI runs as root, the install from another user's checkout as well.
    if [ -n "${CI:-}" ] && [ "$(id -u)" -eq 0 ]; then bash tests/install/check-owner.sh; fi
    ;;
  windows)
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw -j "$jobs"
    # No Mono or Gecko: the programs need neither, and their installers would stop for a click.
    export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$cache/wineprefix}" WINEDLLOVERRIDES="mscoree,mshtml="
    # A new prefix is made quietly first: its first start warns of what a 64-bit wine lacks.
    if [ ! -d "$WINEPREFIX" ]; then
      /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
      /usr/lib/wine/wineserver -w 2>/dev/null || true
    fi
    for suite in engine/engine_tests ui/window_tests; do
      /usr/lib/wine/wine64 "build/mingw/tests/$suite.exe" --gtest_brief=1
    done
    for exe in build/mingw/brontel.exe build/mingw/cli/brontel-cli.exe; do
      header=$(x86_64-w64-mingw32-objdump -p "$exe")
      for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
        grep -q "$flag" <<<"$header" || { echo "$exe: $flag is not set"; exit 1; }
      done
    done
    bash tests/ui/win32/check-cli.sh build/mingw
    bash tests/firmware/check-gdb.sh /usr/lib/wine/wine64 "$PWD/build/mingw/cli/brontel-cli.exe"
    bash tests/ui/win32/check-window.sh build/mingw
    (cd build/mingw && cpack >cpack.log 2>&1) || { cat build/mingw/cpack.log; exit 1; }
    echo "packed $(ls build/mingw/brontel-*-windows-x64.zip)"
    bash packaging/windows-installers.sh "build/mingw/brontel-$version-windows-x64.zip" "$version"
    bash tests/install/check-msi.sh build/mingw "$version"
    ;;
  wine)
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw -j "$jobs" --target brontel brontel-cli
    # The prefix and settings of the windows mode: no Mono or Gecko box, no wine32 notices, and a
    # prefix made quietly once, so that the window comes within seconds.
    export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$cache/wineprefix}" WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -d "$WINEPREFIX" ]; then
      echo "Making the wine prefix $WINEPREFIX once (about half a minute)"
      /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
      /usr/lib/wine/wineserver -w 2>/dev/null || true
    fi
    exec /usr/lib/wine/wine64 build/mingw/brontel.exe "${@:2}"
    ;;
  firmware)
    cmake --preset cli "${werror[@]}" >/dev/null
    cmake --build --preset cli -j "$jobs"
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    cmake --install build/cli --prefix "$stage" >/dev/null
    bash tests/firmware/check-examples.sh "$stage"
    bash tests/firmware/check-cache.sh "$stage"
    bash tests/firmware/check-qemu.sh "$stage"
    bash tests/firmware/check-gdb.sh "$stage/bin/brontel-cli"
    ;;
  bench)
    cmake --preset bench "${werror[@]}" >/dev/null
    cmake --build --preset bench -j "$jobs"
    echo "built in build/bench; bench/compare-cli.sh and bench/compare-compile.sh have what they need"
    ;;
  naming)
    # The compile commands of the release build say how each file is compiled.
    cmake --preset release "${werror[@]}" >/dev/null
    bash scripts/naming.sh build/release
    # The report of the most complex functions, Windows' own files too; it fails nothing.
    cmake --preset mingw >/dev/null
    bash scripts/complexity.sh build/release build/mingw
    ;;
  format)
    bash scripts/format.sh --check
    # Every shell script, with the settings of .shellcheckrc.
    mapfile -t scripts < <(find scripts tests bench .ci -name '*.sh' -o -name run | sort)
    shellcheck "${scripts[@]}" .ci/run
    ;;
esac
