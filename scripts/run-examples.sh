#!/bin/sh
# Opens the window on the sample data: installs what is missing, builds, and
# starts chanxref in examples/. Without a display it says so and prints with
# chanxref-cli instead what it read, the match report and the fixes, which
# end with the line to paste into Sage.properties.
#   sh scripts/run-examples.sh
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake --preset default >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build --preset default -j "$(nproc)" --target chanxref-cli >/dev/null
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): printing the files read, the match report and the fixes with chanxref-cli."
  cd examples
  exec ../build/cli/chanxref-cli files matches fixes
fi
cmake --build --preset default -j "$(nproc)" --target chanxref >/dev/null
cd examples
exec ../build/app/chanxref
