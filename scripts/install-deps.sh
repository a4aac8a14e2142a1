#!/usr/bin/env bash
# Installs what the build, the sample and the tests need on a Debian or Ubuntu machine, through sudo when not root.
#
# Usage: scripts/install-deps.sh                        install everything
#        scripts/install-deps.sh --if-missing sample|test  install everything only when something that the sample
#                                                        (scripts/run-sample.sh) or the tests (scripts/test-all.sh)
#                                                        need is missing; otherwise do nothing
#        scripts/install-deps.sh --check sample|test       only list what is missing; exit status 1 when anything is
#
# "Missing" is decided by looking for the commands, headers, fonts and locales themselves, not at the package
# database, so the check takes a fraction of a second and holds however they were installed.
set -euo pipefail

packages=(
  g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  clang libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick
  libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3
  fonts-ipafont-gothic fonts-ipafont-mincho zip unzip locales
)

# The sample builds hatsol-cli with the release preset, which also configures the tests and the benchmarks.
sample_commands=(cmake make g++)
sample_headers=(gtest/gtest.h gmock/gmock.h benchmark/benchmark.h)
sample_files=()
sample_locales=()
# The tests add the layout check (clang-format), the trigonometry check against MPFR, the fuzz harnesses (clang with
# libFuzzer), the Windows build and its run under Wine on a virtual display (driven with xdotool, photographed with
# ImageMagick, the package unpacked with unzip), with Japanese fonts.
test_commands=("${sample_commands[@]}" clang++ clang-format x86_64-w64-mingw32-g++ wine wineserver Xvfb xdotool
               import convert zip unzip iconv timeout)
test_headers=("${sample_headers[@]}" mpfr.h)
test_files=(/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
            /usr/lib/wine/wine64 /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
            /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
# Wine maps a non-ASCII Unix file name (a folder such as 外部変形) only under a UTF-8 locale, and takes the ANSI code
# page 932 from a Japanese one.
test_locales=(ja_JP.UTF-8)

# A locale name as `locale -a` lists it: "ja_JP.UTF-8" is there as "ja_JP.utf8".
locale_key() {
  tr 'A-Z' 'a-z' <<<"$1" | tr -d '-'
}

# Prints one line per missing command, header, file or locale of the named use.
list_missing() {
  local -n commands=$1_commands headers=$1_headers files=$1_files locales=$1_locales
  local item available
  for item in "${commands[@]}"; do
    command -v "$item" >/dev/null 2>&1 || echo "command $item"
  done
  for item in "${headers[@]}"; do
    printf '#include <%s>\n' "$item" | g++ -x c++ -std=c++20 -E - -o /dev/null >/dev/null 2>&1 ||
      echo "header $item"
  done
  for item in "${files[@]}"; do
    [ -e "$item" ] || echo "file $item"
  done
  available=$(locale -a 2>/dev/null | while read -r item; do locale_key "$item"; done)
  for item in "${locales[@]}"; do
    grep -qxF "$(locale_key "$item")" <<<"$available" || echo "locale $item"
  done
}

# Generates the locales of the tests that are missing. Debian's locale-gen makes what /etc/locale.gen lists, so each
# one is uncommented there (or added), which also keeps it through a later locale-gen; localedef makes any that is
# still missing, as on systems whose locale-gen works differently.
generate_locales() {
  local sudo=$1 item entry missing
  missing=$(list_missing test | sed -n 's/^locale //p')
  [ -n "$missing" ] || return 0
  echo "install-deps: generating the locales" $missing
  if [ -f /etc/locale.gen ]; then
    for item in $missing; do
      entry="$item ${item#*.}"
      if grep -qxF "$entry" /etc/locale.gen; then
        continue
      elif grep -qx "# *$entry" /etc/locale.gen; then
        $sudo sed -i "s/^# *$entry\$/$entry/" /etc/locale.gen
      else
        echo "$entry" | $sudo tee -a /etc/locale.gen >/dev/null
      fi
    done
    $sudo locale-gen --keep-existing >/dev/null
  fi
  for item in $(list_missing test | sed -n 's/^locale //p'); do
    $sudo localedef -i "${item%%.*}" -c -f "${item#*.}" -A /usr/share/locale/locale.alias "$item"
  done
}

install_all() {
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install-deps: not root and no sudo: run this script as root" >&2
      exit 1
    fi
    echo "install-deps: not root: installing through sudo"
    sudo=sudo
  fi
  echo "install-deps: apt-get install ${packages[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
  generate_locales "$sudo"
}

case "${1:-}" in
  "")
    install_all
    ;;
  --check | --if-missing)
    if [ $# -ne 2 ] || { [ "$2" != sample ] && [ "$2" != test ]; }; then
      echo "usage: $0 [--check|--if-missing sample|test]" >&2
      exit 2
    fi
    what="the $2"; [ "$2" = test ] && what="the tests"
    missing=$(list_missing "$2")
    if [ -z "$missing" ]; then
      [ "$1" = --check ] && echo "install-deps: everything for $what is present"
      exit 0
    fi
    echo "install-deps: missing for $what:" $(echo "$missing" | sed 's/^[a-z]* //')
    [ "$1" = --check ] && exit 1
    install_all
    still=$(list_missing "$2")
    if [ -n "$still" ]; then
      echo "install-deps: warning: still missing after the install:" $(echo "$still" | sed 's/^[a-z]* //') >&2
    fi
    ;;
  *)
    echo "usage: $0 [--check|--if-missing sample|test]" >&2
    exit 2
    ;;
esac
