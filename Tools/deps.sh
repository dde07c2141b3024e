#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# Sourced by run.sh and test.sh. As root it installs them with apt-get;
# otherwise it names the missing ones and stops.
CVN_PACKAGES=(g++ cmake pkg-config make libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgles-dev
  libgl1-mesa-dri libegl-mesa0 libstb-dev fonts-dejavu-core fonts-dejavu-extra
  libcurl4-openssl-dev nlohmann-json3-dev libbullet-dev libembree-dev libtinyobjloader-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev ca-certificates
  libpng-dev libjpeg62-turbo-dev libvorbis-dev)
# The tests through a real window: a virtual X server and a driver for its keys and mouse.
CVN_PACKAGES+=(xvfb xdotool libx11-dev)

cvn_install_deps() {
  local missing=()
  for p in "${CVN_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q "${missing[@]}" >/dev/null ||
      { apt-get update -q >/dev/null && apt-get install -y -q "${missing[@]}" >/dev/null; } || return 1
  else
    echo "Please install these Debian packages first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
