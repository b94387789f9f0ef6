#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it saves in a loop under a scripted drag, and
# checks after every kill that the next start finds a whole save (the old one or the new one, never a
# torn one), sets nothing aside and leaves no temp file behind.
#   scripts/crash-test-saves.sh [--kills N] [--binary PATH] [--seed N] [--keep]
# Defaults: 300 kills, build/release/tumblebot, a seed from the clock. Exit status 0 when every kill
# passed, 1 at the first that did not (its data dir is kept and named).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills=300
binary="$here/build/release/tumblebot"
seed="$(date +%s)"
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "crash-test-saves: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v jq >/dev/null || { echo "crash-test-saves: needs jq (scripts/setup.sh installs it)" >&2; exit 2; }
[ -x "$binary" ] || { echo "crash-test-saves: no game at $binary" >&2; exit 2; }
RANDOM=$((seed % 32768))

work="$(mktemp -d "${TMPDIR:-/tmp}/tumblebot-crash-XXXXXX")"
cleanup() { if [ "$keep" -eq 0 ]; then rm -rf "$work"; fi; }
trap cleanup EXIT

# Where the first body card and two cells are once the grid is up.
"$binary" --headless --frames 101 --data-dir "$work/probe" --dump-layout "100:$work/layout.json" >/dev/null
read -r cardX cardY < <(jq -r '.shop[] | select(.id == 0) | .select | "\(.[0] + .[2] / 2 | floor) \(.[1] + .[3] / 2 | floor)"' "$work/layout.json")
read -r aX aY < <(jq -r '.cells[] | select(.index == 21) | .screen | "\(.[0] | floor) \(.[1] | floor)"' "$work/layout.json")
read -r bX bY < <(jq -r '.cells[] | select(.index == 22) | .screen | "\(.[0] | floor) \(.[1] | floor)"' "$work/layout.json")

# The body dragged onto the grid, then back and forth between two cells, with the app losing and
# regaining focus every few frames: a save every fourth frame, each one a little different.
script="$work/loop.txt"
{
  frame=110
  drag() {  # from x y to x y
    echo "$frame down $1 $2"; frame=$((frame + 1))
    for i in 1 2 3 4 5 6 7 8; do
      echo "$frame move $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))"
      if [ $((frame % 4)) -eq 0 ]; then echo "$frame focus lost"; fi
      if [ $((frame % 4)) -eq 2 ]; then echo "$frame focus gained"; fi
      frame=$((frame + 1))
    done
    frame=$((frame + 4))
    echo "$frame up $3 $4"; frame=$((frame + 1))
    echo "$frame focus lost"; frame=$((frame + 2))
    echo "$frame focus gained"; frame=$((frame + 2))
  }
  drag "$cardX" "$cardY" "$aX" "$aY"
  for _ in $(seq 1 1500); do
    drag "$aX" "$aY" "$bX" "$bY"
    drag "$bX" "$bY" "$aX" "$aY"
  done
} >"$script"

data="$work/data"
midWrite=0
fail() {
  keep=1
  echo "crash-test-saves: kill $1 of $kills (seed $seed): $2" >&2
  echo "crash-test-saves: the data dir is kept: $data" >&2
  exit 1
}
for k in $(seq 1 "$kills"); do
  "$binary" --headless --data-dir "$data" --input-script "$script" >/dev/null 2>&1 &
  pid=$!
  # Anywhere from the start-up to well into the saving loop.
  sleep "0.$(printf '%03d' $((RANDOM % 400 + 20)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if compgen -G "$data/*.tmp-*" >/dev/null; then midWrite=$((midWrite + 1)); fi

  # The next start: everything it finds must read whole.
  log="$("$binary" --headless --frames 20 --data-dir "$data" 2>&1)" || fail "$k" "the next start failed: $log"
  if grep -q '^error: ' <<<"$log"; then fail "$k" "the next start logged: $(grep '^error: ' <<<"$log")"; fi
  if compgen -G "$data/*.corrupt-*" >/dev/null; then fail "$k" "a file was set aside"; fi
  if compgen -G "$data/*.tmp-*" >/dev/null; then fail "$k" "temp files are left: $(ls "$data")"; fi
  if [ -e "$data/save.json" ]; then
    # Whole: JSON, every key a typed value. (Each key is its own write, so a kill between two of one
    # pass may leave the grid newer than the progress record; each of them is whole.)
    jq -e 'type == "object" and all(.[]; type == "object" and has("type") and has("value"))' \
      "$data/save.json" >/dev/null || fail "$k" "save.json is not a whole save: $(head -c 300 "$data/save.json")"
  fi
done
saved="no save"
if [ -e "$data/save.json" ]; then
  saved="$(jq -c '.AssemblingSaveData.value.boughtItemsData' "$data/save.json")"
fi
echo "crash-test-saves: $kills kills, $midWrite of them during a write, every next start whole (seed $seed; last grid $saved)"
