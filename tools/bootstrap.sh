#!/usr/bin/env bash
# Installs what Grooveloom needs on Debian, builds it, and then either starts
# the program ("run") or builds and runs every test ("test").
#
#   tools/bootstrap.sh install          only install the missing packages
#   tools/bootstrap.sh run [ARGS...]   build (Release) and start grooveloom ARGS
#   tools/bootstrap.sh test            warnings-as-errors build + every test,
#                                      a headless build (-DGL_GUI=OFF -DGL_SOUND=OFF) + its tests,
#                                      then AddressSanitizer/UBSan build + every
#                                      test, then a short fuzzing run
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
mode="${1:-run}"
shift || true

# Build and test dependencies, all from Debian's archive.
packages=(
  build-essential cmake ninja-build pkg-config clang
  libsdl2-dev libfreetype-dev libpng-dev fonts-wine fonts-dejavu-core
  libfluidsynth-dev fluid-soundfont-gm timgm6mb-soundfont librtmidi-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  python3 python3-mido midicsv sox jackd1 xvfb xauth zenity xdg-user-dirs mma xdotool x11-utils
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # As root the commands run directly; otherwise through sudo, keeping the
  # environment so that apt sees DEBIAN_FRONTEND. An array, not a string, so
  # that an empty prefix adds no word to the command.
  local as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo -E)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # jackd asks about realtime priority; answer it without a prompt.
  echo "jackd1 jackd/tweak_rt_limits boolean false" | "${as_root[@]}" debconf-set-selections 2>/dev/null || true
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs="${GL_JOBS:-2}"

case "$mode" in
  install)
    install_packages
    ;;
  run)
    install_packages
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGL_TESTS=OFF -DGL_BENCH=OFF
    cmake --build build/release -j"$jobs" --target grooveloom
    exec build/release/grooveloom "$@"
    ;;
  test)
    install_packages
    export SDL_AUDIODRIVER=dummy
    echo "== Build with warnings as errors, then every test"
    cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGL_WERROR=ON
    cmake --build build/check -j"$jobs"
    ctest --test-dir build/check --output-on-failure -j"$jobs"
    echo "== Headless build: no window or sound libraries, then its tests"
    cmake -S . -B build/headless -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGL_WERROR=ON -DGL_GUI=OFF -DGL_SOUND=OFF -DGL_BENCH=OFF
    cmake --build build/headless -j"$jobs"
    ctest --test-dir build/headless --output-on-failure -j"$jobs"
    echo "== Window tests on a real X server (Xvfb)"
    xvfb-run -a -s "-screen 0 1280x800x24" env -u SDL_VIDEODRIVER build/check/tests/ui_tests

    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, then every test again"
    cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGL_WERROR=ON -DGL_SANITIZE=ON -DGL_BENCH=OFF
    cmake --build build/sanitize -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
    # The X and D-Bus client libraries keep a few allocations until exit, so
    # leak checking stays with the run above, which uses no display.
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      xvfb-run -a -s "-screen 0 1280x800x24" env -u SDL_VIDEODRIVER build/sanitize/tests/ui_tests

    if [ -x tools/run-fuzzers.sh ]; then
      echo "== Fuzzers"
      tools/run-fuzzers.sh 20
    fi
    echo "All tests passed."
    ;;
  *)
    echo "usage: tools/bootstrap.sh run [ARGS...] | test | install" >&2
    exit 2
    ;;
esac
