#!/bin/sh
# Checks the install tree, the desktop entry, the manual pages and the Debian
# package made from the build folder given as $1 (source folder $2).
set -eu
BUILD=$1
SOURCE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$WORK/root" >/dev/null
for f in bin/chanxref-cli bin/chanxref share/applications/chanxref.desktop \
         share/icons/hicolor/scalable/apps/chanxref.svg share/icons/hicolor/48x48/apps/chanxref.png \
         share/man/man1/chanxref.1 share/man/man1/chanxref-cli.1 \
         share/doc/chanxref/README.md share/doc/chanxref/examples/Zap2It.txt; do
  [ -f "$WORK/root/$f" ] || fail "install tree lacks $f"
done

version=$(sed -n 's/^project(chanxref VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
[ "$("$WORK/root/bin/chanxref-cli" --version)" = "chanxref-cli $version" ] || fail "--version is not $version"

desktop-file-validate "$WORK/root/share/applications/chanxref.desktop" || fail "desktop entry"
grep -q '^Categories=AudioVideo;TV;Utility;$' "$WORK/root/share/applications/chanxref.desktop" || fail "categories"

for page in chanxref chanxref-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$WORK/root/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  grep -q "$version" "$WORK/root/share/man/man1/$page.1" || fail "man $page lacks the version"
done

# The menu entry's Exec line starts the window; it must still run after a moment.
if command -v xvfb-run >/dev/null; then
  exec_line=$(sed -n 's/^Exec=//p' "$WORK/root/share/applications/chanxref.desktop")
  status=0
  (cd "$SOURCE/examples" && env -u QT_QPA_PLATFORM PATH="$WORK/root/bin:$PATH" \
     xvfb-run -a timeout 3 $exec_line) >/dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "menu entry's Exec line ended with status $status"
fi

if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" >/dev/null) || fail "cpack"
  deb=$(ls "$WORK"/chanxref_*.deb)
  contents=$(dpkg-deb -c "$deb")
  for f in ./usr/bin/chanxref ./usr/bin/chanxref-cli ./usr/share/applications/chanxref.desktop \
           ./usr/share/icons/hicolor/48x48/apps/chanxref.png ./usr/share/man/man1/chanxref-cli.1; do
    echo "$contents" | grep -q " $f" || fail "package lacks $f"
  done
  info=$(dpkg-deb -I "$deb")
  echo "$info" | grep -q "^ Version: $version" || fail "package version"
  echo "$info" | grep -q "^ Depends:.*libqt6widgets6" || fail "package dependencies lack Qt 6 widgets"
fi
echo "packaging checks passed"
