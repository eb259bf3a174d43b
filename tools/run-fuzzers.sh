#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each one for a
# while, starting from its seed inputs in tests/fuzz/corpus/<name>/ (and with
# the dictionary tests/fuzz/<name>.dict when there is one).
#
#   tools/run-fuzzers.sh [SECONDS]    default 30 seconds per fuzzer
#
# Environment: GL_FUZZ_BUILD_DIR (default build/fuzz), GL_JOBS (default 2).
# A crash, a sanitizer report, a leak or an input that takes longer than 10 s
# stops the run with a non-zero status; the input is kept in the build folder.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
seconds="${1:-30}"
build="${GL_FUZZ_BUILD_DIR:-build/fuzz}"
jobs="${GL_JOBS:-2}"

case "$seconds" in
  ''|*[!0-9]*) echo "usage: tools/run-fuzzers.sh [SECONDS]" >&2; exit 2 ;;
esac

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGL_FUZZ=ON -DGL_TESTS=OFF -DGL_BENCH=OFF -DGL_GUI=OFF -DGL_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target fuzzers

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

status=0
for source in tests/fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  fuzzer="$build/tests/fuzz/$name"
  [ -x "$fuzzer" ] || { echo "missing fuzzer $fuzzer" >&2; status=1; continue; }
  # New inputs go to a scratch corpus, so the seeds in the repository stay as written.
  work="$build/fuzz-work/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ -d "tests/fuzz/corpus/$name" ]; then
    cp -r "tests/fuzz/corpus/$name/." "$work/corpus/"
  fi
  dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
  echo "== $name for ${seconds}s"
  if ! "$fuzzer" "$work/corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
       -max_len=16384 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
       >"$work/log.txt" 2>&1; then
    tail -n 60 "$work/log.txt" >&2
    echo "$name FAILED; inputs kept in $work/artifacts" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$work/log.txt" || tail -n 3 "$work/log.txt"
  fi
done
exit $status
