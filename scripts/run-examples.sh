#!/bin/sh
# Opens the window on the sample data: installs what is missing, builds, and
# starts chanxref in examples/. Without a display it says so and prints the
# sample tables with chanxref-cli instead.
#   sh scripts/run-examples.sh
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake --preset default >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build --preset default -j "$(nproc)" --target chanxref-cli >/dev/null
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): printing the sample tables with chanxref-cli."
  cd examples
  exec ../build/cli/chanxref-cli zap2it silicondust remap lineup devices datasources
fi
cmake --build --preset default -j "$(nproc)" --target chanxref >/dev/null
cd examples
exec ../build/app/chanxref
