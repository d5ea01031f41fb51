#!/usr/bin/env bash
# Installs the Debian packages Ondaluz builds, runs and tests with (Debian 12, as root).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config git libgtest-dev \
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri \
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools \
  libfreeimage-dev libfreetype-dev libtinyxml-dev libopencv-core-dev libassimp-dev libudev-dev \
  xvfb xauth xdotool x11-utils librsvg2-bin imagemagick python3 locales \
  fonts-dejavu-core fonts-liberation2 fonts-gfs-neohellenic fonts-dejavu-extra fonts-jura fonts-league-spartan fonts-comfortaa
