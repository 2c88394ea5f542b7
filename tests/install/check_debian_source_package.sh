#!/usr/bin/env bash
# Builds the Debian package from debian/ as a packager does, dpkg-buildpackage -us -uc -b on a
# copy of the source tree (its tests that need no display run inside that build), and checks the
# result: the package's name, lintian --pedantic, its relations and its files.
#
# Usage: check_debian_source_package.sh SOURCE_DIR [JOBS]
set -euo pipefail
source_dir=$(realpath "$1")
jobs=${2:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-checkbuilddeps "$source_dir/debian/control"

# The files of the checkout, not its build folders.
mkdir "$work/tavro"
(cd "$source_dir" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) |
  (cd "$work/tavro" && tar -xf -)
start=$SECONDS
# The maintainer is a build variable, as it is for the CPack package.
maintainer="Tavro test packager <packager@tavro.test>"
if ! (cd "$work/tavro" && DEB_BUILD_OPTIONS="parallel=$jobs" TAVRO_PACKAGE_MAINTAINER="$maintainer" \
      dpkg-buildpackage -us -uc -b) \
    >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log"
  echo "dpkg-buildpackage failed"
  exit 1
fi
echo "ok: dpkg-buildpackage -us -uc -b in $((SECONDS - start)) s"
grep -E '^[0-9]+% tests passed' "$work/build.log" || { echo "no tests ran in the package build"; exit 1; }

failures=0
deb="$work/tavro_2.0-1_amd64.deb"
[ -f "$deb" ] || { echo "no tavro_2.0-1_amd64.deb, only: $(cd "$work" && ls ./*.deb)"; exit 1; }

# Debian's checks: nothing above a note but the first upload's missing bug number.
lintian_output=$(lintian -I --pedantic "$work"/tavro_2.0-1_amd64.changes 2>&1 |
                 grep -v '^running with root privileges' || true)
echo "$lintian_output"
if echo "$lintian_output" | grep -E '^(E|W):' | grep -qv 'initial-upload-closes-no-bugs'; then
  echo "lintian reports errors or warnings"; failures=$((failures + 1))
fi

field() { dpkg-deb -f "$deb" "$1"; }
has_package() {  # field package: whether the relation field names that package
  field "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -qxF "$2"
}
has_package Recommends xdg-utils || { echo "Recommends lacks xdg-utils"; failures=$((failures + 1)); }
for redundant in libgl1-mesa-dri fontconfig; do
  if has_package Depends "$redundant"; then
    echo "Depends names $redundant, which another dependency brings"; failures=$((failures + 1))
  fi
done
[ "$(field Maintainer)" = "$maintainer" ] ||
  { echo "the maintainer is '$(field Maintainer)', not TAVRO_PACKAGE_MAINTAINER"; failures=$((failures + 1)); }
[ -z "$(field Homepage)" ] || { echo "a Homepage the project does not have"; failures=$((failures + 1)); }

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/tavro ./usr/libexec/xscreensaver/tavro ./usr/share/doc/tavro/copyright \
            "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tavro/modules/tavro-dialog.so" \
            ./usr/share/man/man6/tavro.6.gz ./usr/share/xscreensaver/config/tavro.xml; do
  echo "$contents" | awk '{print $6}' | grep -qxF "$path" || { echo "missing: $path"; failures=$((failures + 1)); }
done
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tavro/copyright | grep -q '^License: Expat' ||
  { echo "the copyright file names no MIT (Expat) licence"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "debian source package: all checks passed" ||
  { echo "debian source package: $failures problems"; exit 1; }
