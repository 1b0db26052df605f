#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail
need=(cmake ninja-build g++ pkg-config
      libcairo2-dev libpango1.0-dev libsdl2-dev libcurl4-openssl-dev libpcre2-dev
      libsqlite3-dev libopus-dev nlohmann-json3-dev libcpp-httplib-dev
      duktape-dev libgumbo-dev libpng-dev libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev
      fonts-wqy-microhei ccache xvfb xdotool x11-utils xdg-utils clang-14 libclang-rt-14-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
