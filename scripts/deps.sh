#!/bin/sh
# Installs the Debian 12 packages that building, testing and running need,
# when any is missing, and generates the ru_RU.UTF-8 locale. Runs apt-get
# and localedef through sudo when not run as root.
set -eu
PACKAGES="cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev fonts-liberation xvfb xauth clang libclang-rt-14-dev nlohmann-json3-dev time
locales libc-l10n"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ -n "$missing" ]; then
  echo "installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# The window's tests run one case under ru_RU.UTF-8 (locale -a names it
# ru_RU.utf8), with the system's messages in Russian from libc-l10n.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\{0,1\}8'; then
  echo "generating the locale ru_RU.UTF-8"
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
