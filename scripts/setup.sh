#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ lld pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  liblua5.1-0-dev libtinyxml-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libbullet-dev libzip-dev zip
  clang libclang-rt-14-dev
)
# One query for all of them: a package that is not installed is missing from the answer or
# not marked "ii".
declare -A installed=()
while IFS=$'\t' read -r name state; do
  [ "$state" = "ii " ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
