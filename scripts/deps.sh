#!/bin/sh
# Installs the Debian 12 packages that building, testing, packaging, fuzzing
# and benchmarking use, when any is missing, and generates the ru_RU.UTF-8
# locale that the window's tests run under. Runs apt-get and localedef
# through sudo when not run as root. Quick when all is there: it runs at the
# start of every test run.
set -eu
# Build: compilers, CMake, Qt, the libraries, expat for the XMLTV reader and
# zlib for compressed guides; libcurl (OpenSSL flavour) fetches the tuner's
# channel list over HTTP, and libhdhomerun, the tuners' vendor library,
# gives the channel maps, the tuner's own map and the discovery of tuners;
# xcb, through which the window asks the X server whether a clipboard
# manager keeps what it copies.
BUILD="cmake g++ make pkg-config qt6-base-dev nlohmann-json3-dev libexpat1-dev zlib1g-dev
libcurl4-openssl-dev libhdhomerun-dev libxcb1-dev
googletest libgtest-dev libgmock-dev libbenchmark-dev"
# Tests: the window's font and display, the translated system messages of
# the locale test, /usr/bin/time for peak memory; packaging: cpack's
# dpkg-shlibdeps (dpkg-dev) and file, the desktop entry, manual page and
# package checkers.
TEST="fonts-liberation xvfb xauth locales libc-l10n time
dpkg-dev file desktop-file-utils man-db lintian"
# Fuzzing (libFuzzer and the sanitizer runtimes) and benchmarks.
FUZZ_BENCH="clang libclang-rt-14-dev hyperfine"
PACKAGES="$BUILD $TEST $FUZZ_BENCH"
LOCALE=ru_RU.UTF-8

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# One dpkg-query for all: "ii" is installed and configured.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $PACKAGES 2>/dev/null | sed -n 's/^ii  *//p' || true)
installed=" $(echo $installed) "
missing=""
for p in $PACKAGES; do
  case $installed in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# locale -a names it ru_RU.utf8.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\{0,1\}8'; then
  echo "generating the locale $LOCALE"
  $SUDO localedef -i ru_RU -f UTF-8 "$LOCALE"
fi
