#!/usr/bin/env bash
# The layering check passes a tree that keeps to its table and names every
# include that breaks it, whether or not ui/toolkit/ exists.
set -euo pipefail

check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/check-layering.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

put() {  # put FILE INCLUDED...
  local file="$work/tree/$1"
  shift
  mkdir -p "$(dirname "$file")"
  : >"$file"
  for header in "$@"; do echo "#include \"$header\"" >>"$file"; done
}

expect() {  # expect pass|fail NAME [OFFENDING-LINE...]
  local want="$1" name="$2"
  shift 2
  local out rc=0
  out="$("$check" "$work/tree" 2>&1)" || rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL $name: a clean tree was refused:"; echo "$out"; failures=$((failures + 1))
  elif [ "$want" = fail ] && [ $rc -eq 0 ]; then
    echo "FAIL $name: the violation passed"; failures=$((failures + 1))
  fi
  for line in "$@"; do
    if ! grep -qF "$line" <<<"$out"; then
      echo "FAIL $name: the report does not name $line:"; echo "$out"; failures=$((failures + 1))
    fi
  done
}

# A clean tree without ui/toolkit/: each folder includes its own and lower ones.
put common/A.h
put model/M.h common/A.h
put styles/S.h model/M.h common/A.h
put files/F.h styles/S.h files/format/T.h
put files/format/T.h common/A.h
put playback/P.h files/F.h
put app/G.h playback/P.h
put platform/audio/D.h playback/P.h
put ui/W.h app/G.h
put platform/gui/Sdl.h ui/W.h
put app/main.cpp ui/W.h platform/gui/Sdl.h
expect pass "no toolkit"

# The toolkit arrives: it may include common/ and itself, and be included by ui/.
put ui/toolkit/K.h common/A.h ui/toolkit/K2.h
put ui/toolkit/K2.h
put ui/W2.h ui/toolkit/K.h
expect pass "with toolkit"

# Each kind of upward include is caught and named.
put model/Up.h playback/P.h
put files/format/Up.h model/M.h
put platform/audio/Up.h app/G.h
put ui/toolkit/Up.cpp model/M.h
put ui/Up.cpp platform/gui/Sdl.h
expect fail "violations" "model/Up.h:1:" "files/format/Up.h:1:" "platform/audio/Up.h:1:" \
  "ui/toolkit/Up.cpp:1:" "ui/Up.cpp:1:"

[ $failures -eq 0 ] && echo "layering check test passed"
exit $((failures > 0))
