#!/usr/bin/env bash
# Installs the Debian packages a task needs, and nothing when all are present.
#   tools/install_deps.sh build|test|bench|assets|media|fuzz
set -euo pipefail

# fonts-dejavu-core holds the stand-in face the game draws with when its own
# font file is missing or broken.
build_pkgs=(g++ cmake ninja-build make pkg-config python3 libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libsdl2-ttf-dev libgtest-dev libbenchmark-dev zlib1g-dev fonts-dejavu-core libcli11-dev
  libenet-dev libtomlplusplus-dev)
# The end-to-end tests read the screen with NumPy, check the icon with Pillow
# and the desktop entry with desktop-file-validate, the metainfo with
# appstreamcli; the window test reads windows with x11-utils under openbox.
test_pkgs=("${build_pkgs[@]}" xvfb xdotool python3-numpy python3-pil
  desktop-file-utils appstream x11-utils openbox)
media_pkgs=("${build_pkgs[@]}" xvfb xdotool python3-numpy python3-pil)
# The real-window benchmark runs the game on its own Xvfb and presses keys.
bench_pkgs=("${build_pkgs[@]}" xvfb xdotool python3-numpy)
# pocketsphinx checks that every announcer call is understood.
asset_pkgs=(python3 python3-pil python3-numpy python3-fonttools sox libsox-fmt-all flite
  vorbis-tools lame pocketsphinx pocketsphinx-en-us)
# libFuzzer ships in clang's runtime package; the seed script draws tiny images with PIL.
fuzz_pkgs=("${build_pkgs[@]}" clang-14 libclang-rt-14-dev python3-pil)

case "${1:-build}" in
  build) wanted=("${build_pkgs[@]}") ;;
  test) wanted=("${test_pkgs[@]}") ;;
  bench) wanted=("${bench_pkgs[@]}") ;;
  assets) wanted=("${asset_pkgs[@]}") ;;
  media) wanted=("${media_pkgs[@]}") ;;
  fuzz) wanted=("${fuzz_pkgs[@]}") ;;
  *) echo "usage: $0 build|test|bench|assets|media|fuzz" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
