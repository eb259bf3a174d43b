#!/usr/bin/env bash
# Fails when a source file includes a project header from a folder it must
# not depend on. The folders, lowest first:
#
#   common < files/format < model < styles < files < playback < app
#
# and beside that chain:
#   platform/audio  may include playback and below
#   ui/toolkit      may include only common/ and itself
#   ui (the rest)   may include anything except platform/
#   platform/gui    may include ui and below
#   tests, bench    may include anything (not checked)
#
# The two files that assemble the program may include anything: app/main.cpp
# (the executable, not part of the app library) and ui/WindowApp.cpp (which
# joins the window layer to its SDL and FreeType adapters).
#
# Usage: tools/check-layering.sh [SOURCE-ROOT]   (default: this repository)
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

folders=()
for d in common files model styles playback app platform ui; do
  [ -d "$d" ] && folders+=("$d")
done
[ ${#folders[@]} -gt 0 ] || { echo "no source folders under $root" >&2; exit 2; }

# Every project include as "file:line:header", then judged by the table.
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" |
awk -F: '
  # The layer of a path: the most specific folder first.
  function layer(path) {
    if (path ~ /^common\//) return "common"
    if (path ~ /^files\/format\//) return "format"
    if (path ~ /^model\//) return "model"
    if (path ~ /^styles\//) return "styles"
    if (path ~ /^files\//) return "files"
    if (path ~ /^playback\//) return "playback"
    if (path ~ /^app\//) return "app"
    if (path ~ /^platform\/audio\//) return "audio"
    if (path ~ /^platform\/gui\//) return "gui"
    if (path ~ /^platform\//) return "platform"
    if (path ~ /^ui\/toolkit\//) return "toolkit"
    if (path ~ /^ui\//) return "ui"
    return ""
  }
  BEGIN {
    n = split("common format model styles files playback app", chain, " ")
    for (i = 1; i <= n; ++i) rank[chain[i]] = i
  }
  function allowed(from, to) {
    if (to == "" || from == to) return 1
    if (from in rank) return (to in rank) && rank[to] <= rank[from]
    if (from == "audio") return (to in rank) && rank[to] <= rank["playback"]
    if (from == "toolkit") return to == "common"
    if (from == "ui") return to != "audio" && to != "gui" && to != "platform"
    if (from == "gui") return to != "audio" && to != "platform"
    return 0
  }
  {
    file = $1; line = $2
    if (file == "app/main.cpp" || file == "ui/WindowApp.cpp") next
    text = $0
    sub(/^[^:]*:[^:]*:/, "", text)
    header = text
    sub(/^[^"]*"/, "", header)
    sub(/".*$/, "", header)
    if (!allowed(layer(file), layer(header))) {
      printf "%s:%s: %s (%s) must not include %s (%s)\n", file, line, file, layer(file), header, layer(header)
      bad = 1
    }
  }
  END { exit bad }
' || { echo "layering check failed: see the table at the top of tools/check-layering.sh" >&2; exit 1; }
echo "layering check passed"
