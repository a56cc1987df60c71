#!/usr/bin/env bash
# peerlayouts.sh DIR -- the layout files players of KMahjongg and GNOME
# Mahjongg already have, taken from the two games' Debian packages into DIR
# (apt-get download and dpkg-deb -x: nothing is installed), once per build
# tree. Where they cannot be had, DIR/skipped says why in one line and the
# tests that read them skip with it.
set -u
dir=$1
[ -d "$dir/usr/share/kmahjongg/layouts" ] && [ -f "$dir/usr/share/gnome-mahjongg/maps/mahjongg.map" ] && exit 0
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir" || exit 1
skip() {
  echo "$1" >skipped
  echo "$1"
  exit 0
}
command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null ||
  skip "no apt-get and dpkg-deb here to fetch KMahjongg's and GNOME Mahjongg's layouts"
apt-get download kmahjongg gnome-mahjongg >download.log 2>&1 ||
  skip "apt-get download kmahjongg gnome-mahjongg failed: $(tail -n 1 download.log)"
for deb in *.deb; do
  dpkg-deb -x "$deb" . || skip "dpkg-deb could not unpack $deb"
done
rm -f ./*.deb download.log
