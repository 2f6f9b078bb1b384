#!/bin/sh
# Installs the Debian 12 packages that building, testing and running need,
# when any is missing. Runs apt-get through sudo when not run as root.
set -eu
PACKAGES="cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev fonts-liberation xvfb xauth clang libclang-rt-14-dev nlohmann-json3-dev time"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
