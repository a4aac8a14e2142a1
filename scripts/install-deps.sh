#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian machine.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends \
  g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev \
  g++-mingw-w64-x86-64 wine64 xvfb xdotool imagemagick \
  fonts-ipafont-gothic fonts-ipafont-mincho zip >/dev/null
