#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian machine.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends \
  g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev \
  clang libclang-rt-14-dev \
  g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick \
  libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3 \
  fonts-ipafont-gothic fonts-ipafont-mincho zip unzip >/dev/null
