#!/bin/sh
# Takes docs/window.png: the window on the sample data in examples/, after a
# click on "Show Zap2It Listing", on a virtual X display (xvfb-run); and
# docs/table.png: the match report opened as a table, sorted by channel,
# filtered on "WNED", problems only; and docs/fixes.png: the fixes opened
# as a table. Uses the ui_probe tool of a configured build folder (default:
# build).
#   sh scripts/screenshot.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROBE=$BUILD/tests/ui_probe
[ -x "$PROBE" ] || cmake --build "$BUILD" --target ui_probe
for tool in xvfb-run:xvfb xauth:xauth; do
  command -v "${tool%:*}" >/dev/null ||
    { echo "screenshot: ${tool%:*} is missing (package ${tool#*:}; sh scripts/deps.sh installs it)" >&2; exit 1; }
done
mkdir -p docs
# The display has no window manager, so the shot is the window's client
# area without a frame.
cd examples
xvfb-run -a -s "-screen 0 1400x1000x24" "$PROBE" shot "$ROOT/docs/window.png"
echo "wrote docs/window.png"
xvfb-run -a -s "-screen 0 1400x1000x24" "$PROBE" table "$ROOT/docs/table.png"
echo "wrote docs/table.png"
xvfb-run -a -s "-screen 0 1400x1000x24" "$PROBE" fixes "$ROOT/docs/fixes.png"
echo "wrote docs/fixes.png"
