#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, runs the installed program (version,
# the saver for a moment, the settings dialog opened and closed), removes it and checks that
# nothing is left. Exit 77 means skipped.
set -euo pipefail
build=$1
if [ -z "${CI:-}" ] && [ "${TAVRO_TEST_PACKAGE:-}" != 1 ]; then
  echo "skipped: installs a package on this machine; set TAVRO_TEST_PACKAGE=1 to run it"
  exit 77
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)

work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
installed=
cleanup() {
  [ -n "${saver:-}" ] && kill "$saver" 2>/dev/null || true
  [ -n "${dialog:-}" ] && kill "$dialog" 2>/dev/null || true
  # A failed check must not leave the package on the machine.
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get remove --purge -y -q tavro </dev/null >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if dpkg-query -W -f='${Status}' tavro 2>/dev/null | grep -q "install ok installed"; then
  echo "a tavro package is already installed here; not touching it"
  exit 77
fi

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/tavro_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' > "$work/files"

# Debian's own checks: no error at all. Warnings and notes are printed for the log.
lintian_output=$(lintian -I --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "$lintian_output" | grep -v '^N:' || true
if echo "$lintian_output" | grep -q '^E:'; then echo "lintian reports errors"; exit 1; fi
echo "ok: lintian reports no error"

# Installed-Size as dpkg-gencontrol reckons it: each file and link in whole KiB rounded up, one
# per folder; the hack's link to the program costs 1 KiB, not the program a second time.
declared=$(dpkg-deb -f "$deb" Installed-Size)
expected=$(dpkg-deb -c "$deb" | awk '
  $1 ~ /^d/ { if ($6 != "./") kib += 1; next }
  $1 ~ /^l/ { kib += 1; next }
  { kib += int(($3 + 1023) / 1024) }
  END { print kib }')
[ "$declared" = "$expected" ] || { echo "Installed-Size is $declared KiB, the files take $expected KiB"; exit 1; }
echo "ok: Installed-Size $declared KiB"

DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "$deb" </dev/null >/dev/null
installed=yes
echo "installed $(basename "$deb")"

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$maintainer" = "$(sed -n 's/^TAVRO_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")" ] ||
  { echo "the package's maintainer '$maintainer' is not TAVRO_PACKAGE_MAINTAINER"; exit 1; }

version=$(/usr/bin/tavro --version)
[ "$version" = "tavro 2.0" ] || { echo "--version said: $version"; exit 1; }
echo "ok: --version"

/usr/bin/tavro /s &
saver=$!
sleep 3
kill -0 "$saver" || { echo "the installed saver did not keep running"; exit 1; }
[ -n "${TAVRO_SCREENSHOT_DIR:-}" ] && import -window root "$TAVRO_SCREENSHOT_DIR/installed-saver.png" || true
kill -TERM "$saver"
wait "$saver" || true
saver=
echo "ok: /s ran"

/usr/bin/tavro /c &
dialog=$!
window=$(xdotool search --sync --onlyvisible --name "Screen Saver Settings" 2>/dev/null | head -n1 || true)
[ -n "$window" ] || { echo "the installed dialog did not open"; kill "$dialog"; exit 1; }
# No window manager runs here: give the dialog the focus ourselves, then press Escape (Cancel).
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$dialog" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$dialog" 2>/dev/null; then echo "Escape did not close the dialog"; kill "$dialog"; exit 1; fi
wait "$dialog" || { echo "the dialog ended with a failure status"; exit 1; }
dialog=
echo "ok: /c opened and closed"

DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get remove --purge -y -q tavro </dev/null >/dev/null
installed=
left=0
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "left behind: $path"; left=$((left + 1)); fi
done < "$work/files"
[ "$left" -eq 0 ] || exit 1
echo "ok: removed, nothing left"
