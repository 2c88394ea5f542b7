#!/usr/bin/env bash
# Installs into a staging folder and checks that every piece lies where desktops look for it.
set -euo pipefail
build=$1
source_dir=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
failures=0
expect() {
  if [ -e "$root/$1" ] || [ -L "$root/$1" ]; then echo "ok: $1"; else echo "MISSING: $1"; failures=$((failures + 1)); fi
}
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
expect bin/tavro
expect "${libdir:-lib}/tavro/modules/tavro-dialog.so"
expect share/applications/tavro.desktop
expect share/applications/screensavers/tavro.desktop
expect share/icons/hicolor/scalable/apps/tavro.svg
expect share/icons/hicolor/48x48/apps/tavro.png
expect share/icons/hicolor/128x128/apps/tavro.png
expect share/man/man6/tavro.6.gz
expect share/tavro/tavroscr.html
expect share/xscreensaver/config/tavro.xml
expect libexec/xscreensaver/tavro

# The hack is a link that resolves to the installed program.
if [ "$(readlink -f "$root/libexec/xscreensaver/tavro")" != "$(readlink -f "$root/bin/tavro")" ]; then
  echo "WRONG: libexec/xscreensaver/tavro does not lead to bin/tavro"; failures=$((failures + 1))
fi

# Qt is the dialog's module's alone: the program, which every show starts, links none of it.
if readelf -d "$root/bin/tavro" | grep -q 'NEEDED.*libQt'; then
  echo "WRONG: bin/tavro links Qt"; failures=$((failures + 1))
fi
readelf -d "$root/${libdir:-lib}/tavro/modules/tavro-dialog.so" | grep -q 'NEEDED.*libQt6Widgets' ||
  { echo "WRONG: the dialog's module links no Qt widgets"; failures=$((failures + 1)); }

desktop-file-validate "$root/share/applications/tavro.desktop" || failures=$((failures + 1))
desktop-file-validate "$root/share/applications/screensavers/tavro.desktop" || failures=$((failures + 1))
# MATE and Xfce run the saver entry's Exec line, which must be the hack's link, by its full path.
saver_exec=$(sed -n 's/^Exec=//p' "$root/share/applications/screensavers/tavro.desktop")
if [ "$saver_exec" != "/usr/libexec/xscreensaver/tavro --root" ]; then
  echo "WRONG: the saver entry runs '$saver_exec'"; failures=$((failures + 1))
fi
warnings=$(man --warnings -l "$root/share/man/man6/tavro.6.gz" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then echo "man page warnings: $warnings"; failures=$((failures + 1)); fi
lexgrog "$root/share/man/man6/tavro.6.gz" >/dev/null || failures=$((failures + 1))

# The manual page and --help name the same modes and options: /s, -root, --help, ...
option_words() {
  perl -ne 'print "$1\n" while m{(?<![\w/.~-])(--?[a-z][a-z-]*[a-z]|/[a-z])(?![\w-])}g' | sort -u
}
help_words=$("$root/bin/tavro" --help | option_words)
man_words=$(LC_ALL=C.UTF-8 MANWIDTH=300 man -E ascii -l "$root/share/man/man6/tavro.6.gz" 2>/dev/null | col -b | option_words)
if [ -z "$help_words" ] || [ "$help_words" != "$man_words" ]; then
  echo "--help and the manual page differ:"
  diff <(echo "$help_words") <(echo "$man_words") | sed -n 's/^</  only in --help:/p; s/^>/  only in the manual page:/p'
  failures=$((failures + 1))
fi

xml="$root/share/xscreensaver/config/tavro.xml"
if [ -f "$xml" ]; then
  xmllint --noout "$xml" || failures=$((failures + 1))
  command=$(xmllint --xpath 'string(/screensaver/@name)' "$xml")
  [ "$command" = "tavro" ] || { echo "tavro.xml names '$command', not tavro"; failures=$((failures + 1)); }
fi

# install_manifest.txt is what a source install is removed by: it must name every file and link
# the install made, the hack's link included (it lists them without DESTDIR).
manifest="$build/install_manifest.txt"
while read -r path; do
  grep -qxF "${path#"$stage"}" "$manifest" ||
    { echo "not in install_manifest.txt: ${path#"$stage"}"; failures=$((failures + 1)); }
done < <(find "$stage" ! -type d)

# Nothing of the build leaks into the tree.
stray=$(find "$root" -name '*.a' -o -name '*.o' -o -name 'CMakeFiles' | head -n 5)
[ -z "$stray" ] || { echo "build output installed: $stray"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "install tree: all present" || { echo "install tree: $failures problems"; exit 1; }
