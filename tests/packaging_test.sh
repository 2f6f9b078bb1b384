#!/bin/sh
# Checks the install tree, the desktop entry, the manual pages, the license
# files and the Debian package made from the build folder given as $1
# (source folder $2), and runs lintian on the package. A tool that is missing
# fails the test with the package that provides it.
set -eu
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

missing=""
need() {
  command -v "$1" >/dev/null 2>&1 || missing="$missing
  $1 (package $2)"
}
need cpack cmake
need gzip gzip
need timeout coreutils
need desktop-file-validate desktop-file-utils
need man man-db
need xvfb-run xvfb
need xauth xauth
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need dpkg-parsechangelog dpkg-dev
need file file
need lintian lintian
[ -z "$missing" ] || fail "missing tools (sh scripts/deps.sh installs them):$missing"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cmake --install "$BUILD" --prefix "$WORK/root" >/dev/null
doc=share/doc/chanxref
for f in bin/chanxref-cli bin/chanxref share/applications/chanxref.desktop \
         share/icons/hicolor/scalable/apps/chanxref.svg share/icons/hicolor/48x48/apps/chanxref.png \
         share/man/man1/chanxref.1.gz share/man/man1/chanxref-cli.1.gz \
         $doc/README.md $doc/LICENSE $doc/copyright $doc/changelog.gz $doc/examples/Zap2It.txt; do
  [ -f "$WORK/root/$f" ] || fail "install tree lacks $f"
done

version=$(sed -n 's/^project(chanxref VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
[ "$("$WORK/root/bin/chanxref-cli" --version)" = "chanxref-cli $version" ] || fail "--version is not $version"

# Hints count too: one said the entry would show twice in the menu.
validation=$(desktop-file-validate "$WORK/root/share/applications/chanxref.desktop" 2>&1) || fail "desktop entry: $validation"
[ -z "$validation" ] || fail "desktop entry: $validation"
grep -q '^Categories=AudioVideo;Video;TV;$' "$WORK/root/share/applications/chanxref.desktop" || fail "categories"

# gzip -n: no file name and a zero time in the header (bytes 3 to 7), so
# that the package's bytes do not depend on when it was built.
for gz in share/man/man1/chanxref.1.gz share/man/man1/chanxref-cli.1.gz $doc/changelog.gz; do
  header=$(od -An -tx1 -j3 -N5 "$WORK/root/$gz" | tr -d ' \n')
  [ "$header" = 0000000000 ] || fail "$gz has a name or time in its gzip header ($header)"
done
for page in chanxref chanxref-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$WORK/root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  gzip -dc "$WORK/root/share/man/man1/$page.1.gz" | grep -q "$version" || fail "man $page lacks the version"
done

# The changelog's latest entry is this version; the package carries it and
# the license as they stand in the source.
changelog_version=$(dpkg-parsechangelog -l "$SOURCE/CHANGELOG" -S Version)
[ "$changelog_version" = "$version" ] || fail "CHANGELOG's latest entry is $changelog_version, not $version"
gzip -dc "$WORK/root/$doc/changelog.gz" | cmp -s - "$SOURCE/CHANGELOG" || fail "changelog.gz is not CHANGELOG"
cmp -s "$WORK/root/$doc/LICENSE" "$SOURCE/LICENSE" || fail "installed LICENSE differs"
copyright_line=$(sed -n 's/^Copyright (c) //p' "$SOURCE/LICENSE")
grep -qx "Copyright: $copyright_line" "$WORK/root/$doc/copyright" || fail "copyright file lacks: $copyright_line"
grep -qx 'License: Expat' "$WORK/root/$doc/copyright" || fail "copyright file does not name the license"

# The menu entry's Exec line starts the window; it must still run after a moment.
exec_line=$(sed -n 's/^Exec=//p' "$WORK/root/share/applications/chanxref.desktop")
status=0
(cd "$SOURCE/examples" && env -u QT_QPA_PLATFORM PATH="$WORK/root/bin:$PATH" \
   xvfb-run -a timeout 3 $exec_line) >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "menu entry's Exec line ended with status $status"

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" >/dev/null) || fail "cpack"
deb=$(ls "$WORK"/chanxref_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/chanxref ./usr/bin/chanxref-cli ./usr/share/applications/chanxref.desktop \
         ./usr/share/icons/hicolor/48x48/apps/chanxref.png ./usr/share/man/man1/chanxref-cli.1.gz \
         ./usr/$doc/copyright ./usr/$doc/changelog.gz ./usr/$doc/LICENSE; do
  echo "$contents" | grep -q " $f$" || fail "package lacks $f"
done
info=$(dpkg-deb -I "$deb")
echo "$info" | grep -q "^ Version: $version$" || fail "package version"
echo "$info" | grep -q "^ Depends:.*libqt6widgets6" || fail "package dependencies lack Qt 6 widgets"
echo "$info" | grep -q "^ Depends:.*zlib1g" || fail "package dependencies lack zlib (compressed guides)"

# Debian's checker: no error and no warning. Informational tags may stay
# (they are listed in docs/DEVELOPING.md).
status=0
report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
if [ "$status" -ne 0 ] || echo "$report" | grep -q '^[EW]: '; then
  echo "$report" >&2
  fail "lintian (status $status)"
fi
echo "packaging checks passed"
