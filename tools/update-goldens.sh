#!/usr/bin/env bash
# Compares the golden images (display, dialogs, mixer, Style Programmer)
# with what the code paints now.
#   tools/update-goldens.sh            run the golden tests; for each image that
#                                      changed, write NAME.actual.png and
#                                      NAME.diff.png (changed pixels in red) to
#                                      build/dev/golden-out and list them
#   tools/update-goldens.sh --update   write the painted images as the new goldens
# BUILD_DIR overrides the build folder (default build/dev).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build/dev}"
cmake --build "$build" --target ui_tests >/dev/null
out="$build/golden-out"
rm -rf "$out"
if [ "${1:-}" = "--update" ]; then
  GL_UPDATE_GOLDENS=1 "$build/tests/ui_tests" --gtest_filter='*Golden*' >/dev/null
  git -C "$top" status --short tests/ui/goldens
  exit 0
fi
if GL_GOLDEN_OUT="$out" "$build/tests/ui_tests" --gtest_filter='*Golden*' >/dev/null; then
  echo "Every golden image matches."
else
  echo "Changed images (the actual image and the difference in red):"
  ls "$out"
  exit 1
fi
