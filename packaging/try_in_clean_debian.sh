#!/usr/bin/env bash
# try_in_clean_debian.sh PACKAGE.deb [CHROOT]: installs the package with apt into a minimal
# Debian 12 (debootstrap --variant=minbase, made once in CHROOT), runs quillory-scan --help and
# quillory under xvfb-run (a screenshot goes to CHROOT/tmp/quillory.xwd), then removes the
# package and lists any of its files left behind. Needs root; the mirror is the host's own.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/var/tmp/quillory-clean-debian}
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT

in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive HOME=/tmp/home bash -c "$1"; }
in_root "apt-get update -qq"
before=$(in_root "dpkg-query -W -f='\${Package}\n' | wc -l")
in_root "apt-get install -y -qq /tmp/$(basename "$deb") >/dev/null"
after=$(in_root "dpkg-query -W -f='\${Package}\n' | wc -l")
echo "installed quillory and $((after - before - 1)) further packages it needed"
in_root "quillory-scan --help | head -1"
# The window test needs an X server, which is no dependency of the package.
in_root "apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils x11-apps >/dev/null"
in_root "mkdir -p /tmp/home && timeout 30 xvfb-run -a -s '-screen 0 1600x1000x24' sh -c \
  'quillory & sleep 12; xwininfo -root -tree | grep -c \"\\\"Quillory\\\"\"; \
   xwd -root -silent > /tmp/quillory.xwd; kill \$!'" | sed 's/^1$/the Quillory window opened/'
in_root "dpkg -L quillory > /tmp/quillory.files; apt-get remove -y -qq quillory >/dev/null; \
  left=0; while read -r f; do [ -e \"\$f\" ] && [ ! -d \"\$f\" ] && { echo \"left behind: \$f\"; left=1; }; done < /tmp/quillory.files; \
  [ -d /usr/lib/x86_64-linux-gnu/quillory ] && { echo 'left behind: the library folder'; left=1; }; \
  [ \$left -eq 0 ] && echo 'apt remove left no file of the package'"
