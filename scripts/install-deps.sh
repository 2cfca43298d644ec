#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tamber needs; does nothing when
# all of them are there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg-dev libpng-dev
  # the font configuration is loaded on a worker thread at start-up
  libfontconfig-dev
  clang libclang-rt-14-dev clang-format
  # the RTF round-trip test opens the reports in a headless word processor
  libreoffice-writer-nogui poppler-utils
  # the escaping test reads the RTF with a reader that knows no Unicode escapes
  unrtf
  # golden images of the diagrams are drawn in a fixed font
  fonts-dejavu-core
  # the user's check starts the program under a virtual display
  xvfb xauth
  # published builds are checked with Ed25519 signatures; the online tests run a local https
  # server with a certificate made for them
  libsodium-dev python3 openssl
  # vector pictures: the drawing files' branch kit and logo, a distributor's SVG logo (Qt's SVG
  # image plugin); the DXF tests read the files back with an independent reader
  qt6-svg-dev python3-ezdxf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
