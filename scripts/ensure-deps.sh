#!/usr/bin/env bash
# Makes sure the Debian packages a build needs are installed. As root it
# installs what is missing; otherwise it prints the one command to run.
#
#   scripts/ensure-deps.sh                 the desktop build and its tests
#   scripts/ensure-deps.sh web             also the browser build (make web)
#   scripts/ensure-deps.sh web browser     also headless Chromium for its tests
#   scripts/ensure-deps.sh clang           also clang (make clang)
#   scripts/ensure-deps.sh fuzz            also clang and libFuzzer (make fuzz)
#   scripts/ensure-deps.sh format          only clang-format (make format, make format-check)
#   scripts/ensure-deps.sh --check web     only answers: 0 when all are there
set -euo pipefail

check_only=false
groups=()
for arg in "$@"; do
  case "$arg" in
    --check) check_only=true ;;
    build | web | browser | clang | fuzz | format) groups+=("$arg") ;;
    *)
      echo "Unknown group '$arg'; use web, browser, clang, fuzz or format." >&2
      exit 2
      ;;
  esac
done
# Every group builds the game, except formatting, which needs only its tool.
if [[ ${#groups[@]} -eq 0 || " ${groups[*]} " != " format " ]]; then
  groups=(build "${groups[@]}")
fi

PACKAGES=()
for group in "${groups[@]}"; do
  case "$group" in
    build)
      PACKAGES+=(
        cmake ninja-build g++ pkg-config
        libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
        libfontconfig-dev fonts-wqy-microhei libasound2-dev
        libfmt-dev nlohmann-json3-dev libcli11-dev zlib1g-dev
        libgtest-dev libgmock-dev libbenchmark-dev
      )
      ;;
    clang) PACKAGES+=(clang) ;;
    # libFuzzer and clang's sanitizer runtimes.
    fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
    format) PACKAGES+=(clang-format) ;;
    # Emscripten's optimiser needs acorn, and wasm-opt comes from binaryen.
    # pako packs level codes in the page, where emscripten has no zlib; the
    # home-screen icons are drawn by rsvg-convert and shrunk by pngquant and
    # zopflipng; terser shrinks emscripten's scripts, clean-css the style
    # sheet, scour the art.
    web) PACKAGES+=(emscripten node-acorn binaryen node-pako librsvg2-bin pngquant zopfli node-terser node-clean-css scour) ;;
    browser)
      PACKAGES+=(chromium)
      # Any node and npm will do (one that bundles npm conflicts with Debian's).
      command -v node >/dev/null || PACKAGES+=(nodejs)
      command -v npm >/dev/null || PACKAGES+=(npm)
      ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != *"install ok installed"* ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi
if $check_only; then
  echo "Missing: ${missing[*]}"
  exit 1
fi

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Some packages the build needs are missing. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
