#!/usr/bin/env bash
# Installs the Debian packages that a build needs and this machine lacks; does nothing when
# everything is there. `build`: what configuring and building the programs needs. `test`:
# also the checked builds (clang and its fuzzer runtime), the PDF tests (poppler), the
# fault-injection test (strace), the browser test (chromium, its driver and selenium) and
# the package checks (dpkg-dev, lintian, man-db, zsh).
# The Slurm test installs its own packages (tests/cluster/). Another apt-get holding the
# package lock is waited for, up to ten minutes (scripts/apt-get-waiting.sh).
set -euo pipefail
. "$(dirname "$0")/apt-get-waiting.sh"
mode=${1:-build}

missing=()
need_command() { command -v "$1" >/dev/null || missing+=("$2"); }
need_file() { compgen -G "$1" >/dev/null || missing+=("$2"); }

need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_command pkg-config pkg-config
need_command iconv libc-bin
need_file /usr/include/pcg_random.hpp libpcg-cpp-dev
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
need_file '/usr/include/cairo/cairo-pdf.h' libcairo2-dev
need_file '/usr/include/pango-1.0/pango/pangocairo.h' libpango1.0-dev
# A Japanese font, so that a book's title in Japanese prints as text rather than boxes.
need_file '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf' fonts-ipafont-gothic
if [ "$mode" = test ]; then
  need_command clang++ clang
  need_file '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' libclang-rt-14-dev
  need_command pdftoppm poppler-utils
  need_command strace strace
  # The web-page book played in a headless browser through its WebDriver.
  need_file /usr/lib/chromium/chromium chromium
  need_command chromedriver chromium-driver
  need_file '/usr/lib/python3/dist-packages/selenium/__init__.py' python3-selenium
  # The Debian package: its library dependencies (dpkg-shlibdeps), its check (lintian), and
  # the generated manual pages read back (man) and completion tried in zsh.
  need_command dpkg-shlibdeps dpkg-dev
  need_command lintian lintian
  need_command man man-db
  need_command zsh zsh
fi

[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run as root, or install these Debian packages: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
