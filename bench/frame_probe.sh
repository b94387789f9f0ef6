#!/usr/bin/env bash
# Frame times of the windowed game as a player meets them, on all cores and on two:
#   - the grid view while parts are dragged between the shop and the board (1800 frames),
#   - a run of the longest starting course with a full robot and its effects (1800 frames),
# each with the quality the game picks for itself (--quality auto), once more as a second start that
# begins at the step the first one settled at ("auto again"), and with --fixed also at high;
# then the first window's time and the peak memory of a windowed run beside a bare SDL program that
# opens the same window, clears it and swaps once.
#   bench/frame_probe.sh [--fixed] [--frames N]     (needs a display; runs itself under xvfb-run if none)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$here/build/release/tumblebot"
bare="$here/build/release/tumblebot_bare_window"
args=("$@")
frames=1800
qualities=(auto)
while [ $# -gt 0 ]; do
  case "$1" in
    --fixed) qualities=(auto high) ;;
    --frames) frames="$2"; shift ;;
    *) echo "frame_probe: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
for b in "$game" "$bare"; do
  [ -x "$b" ] || { echo "frame_probe: $b is missing; build the release preset first" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${args[@]}"
fi

work="$(mktemp -d /tmp/tumblebot-probe-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The grid: the first card of the shop dragged onto the board and back again, frame by frame.
python3 - "$work/grid.txt" "$frames" <<'PY'
import sys
path, frames = sys.argv[1], int(sys.argv[2])
card, cell, shop = (106, 798), (128, 329), (150, 780)
lines = []
f = 120
def drag(f, a, b):
    out = [f"{f} down {a[0]} {a[1]}"]
    for i in range(1, 11):
        x = a[0] + (b[0] - a[0]) * i // 10
        y = a[1] + (b[1] - a[1]) * i // 10
        out.append(f"{f + i} move {x} {y}")
    out.append(f"{f + 12} up {b[0]} {b[1]}")
    return out
while f + 40 < frames:
    lines += drag(f, card, cell)
    lines += drag(f + 20, cell, shop)
    f += 40
open(path, "w").write("\n".join(lines) + "\n")
PY

# The run: START, then the finger held and let go as a player does to keep the robot rolling.
python3 - "$work/run.txt" "$frames" <<'PY'
import sys
path, frames = sys.argv[1], int(sys.argv[2])
lines = ["120 down 270 525", "122 up 270 525"]
f = 140
while f + 20 < frames:
    lines += [f"{f} down 270 560", f"{f + 13} up 270 560"]
    f += 31
open(path, "w").write("\n".join(lines) + "\n")
PY

# A player on the eighth level (the longest starting course) with every slot of the robot filled.
run_save='{"AssemblingSaveData": {"type": "AssemblingSystem.SaveData", "value": {"boughtItemsData": {
  "0": {"amountInTheShop": 0, "itemsOnTheGrid": [21]}, "1": {"amountInTheShop": 0, "itemsOnTheGrid": [33]},
  "2": {"amountInTheShop": 0, "itemsOnTheGrid": [19, 22]}, "3": {"amountInTheShop": 0, "itemsOnTheGrid": [8, 9]}}}},
 "progress": {"type": "PlayerProgress", "value": {"CurrentLevelIndex": 7, "CurrentLevelNumber": 8,
  "GoldAmount": 0, "GemsAmount": 0, "IsTutorialCompleted": true, "IsSoundEnabled": true, "IsVibroEnabled": true,
  "DistanceTraveled": 0.0, "DistanceTraveledNormalized": 0.0, "MaxDistanceTraveled": 0.0}}}'

# A player past the first level's tutorial, whose locked cells would turn the drags away.
grid_save='{"progress": {"type": "PlayerProgress", "value": {"CurrentLevelIndex": 0, "CurrentLevelNumber": 1,
  "GoldAmount": 0, "GemsAmount": 0, "IsTutorialCompleted": true, "IsSoundEnabled": true, "IsVibroEnabled": true,
  "DistanceTraveled": 0.0, "DistanceTraveledNormalized": 0.0, "MaxDistanceTraveled": 0.0}}}'

all_cores="0-$(( $(nproc) - 1 ))"
rows=()
probe() {  # scenario cores quality [again]
  local scenario="$1" cores="$2" quality="$3" again="${4:-}" data="$work/data-$1-$2-$3${4:+-again}"
  mkdir -p "$data"
  if [ "$scenario" = run ]; then printf '%s\n' "$run_save" > "$data/save.json"; else printf '%s\n' "$grid_save" > "$data/save.json"; fi
  # Started again on the same machine: the same save, with the preferences the first start left.
  if [ -n "$again" ]; then cp "$work/data-$1-$2-$3/prefs.json" "$data/" 2>/dev/null || true; fi
  local out rss
  # One seed for every row, so each row meets the same random draws (the reward on the result screen).
  out="$( { /usr/bin/time -f 'RSS %M' taskset -c "$cores" "$game" --frames "$frames" --stats --quality "$quality" \
            --seed 1 --data-dir "$data" --input-script "$work/$scenario.txt" >"$work/log" 2>"$work/err"; } 2>&1 || true)"
  rss="$(grep -o 'RSS [0-9]*' "$work/err" | awk '{print int($2/1024)}')"
  local play step
  play="$(grep '^frame, play:' "$work/log" || echo 'frame, play: p50 0 ms, p99 0 ms, max 0 ms, 0 fps (0 frames)')"
  step="$(grep -o 'Graphics quality: step [0-9]' "$work/log" | tail -1 | awk '{print $4}' || true)"
  rows+=("$(printf '%s|%s|%s|%s|%s|%s' "$scenario" "$cores" "$quality${again:+ again}" "$play" "${rss:-?}" "${step:-0}")")
}
for scenario in grid run; do
  for cores in "$all_cores" "0,1"; do
    for quality in "${qualities[@]}"; do probe "$scenario" "$cores" "$quality"; done
    # Auto starts where it settled when the game last closed.
    probe "$scenario" "$cores" auto again
  done
done

# First window: the median of 11 starts of each, one after the other.
first_window() {  # command...
  python3 - "$@" <<'PY'
import subprocess, sys, time, statistics
times = []
for _ in range(11):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    times.append(time.perf_counter() - t)
print(f"{statistics.median(times):.3f}")
PY
}
mkdir -p "$work/first"
game_first="$(first_window "$game" --frames 1 --data-dir "$work/first")"
bare_first="$(first_window "$bare")"
/usr/bin/time -o "$work/bare-time" -f 'RSS %M' "$bare" >/dev/null 2>&1 || true
bare_rss="$(grep -o 'RSS [0-9]*' "$work/bare-time" | awk '{print int($2/1024)}')"

echo
echo "Frame probe on $(nproc) cores, $("$bare" 2>/dev/null | head -1), ${frames} frames a row"
printf '%-5s %-8s %-10s %9s %9s %9s %7s %8s %6s\n' scene cores quality "p50 ms" "p99 ms" "max ms" fps "RSS MB" step
for r in "${rows[@]}"; do
  IFS='|' read -r scenario cores quality play rss step <<<"$r"
  p50="$(sed -E 's/.*p50 ([0-9.]+) ms.*/\1/' <<<"$play")"
  p99="$(sed -E 's/.*p99 ([0-9.]+) ms.*/\1/' <<<"$play")"
  max="$(sed -E 's/.*max ([0-9.]+) ms.*/\1/' <<<"$play")"
  fps="$(sed -E 's/.* ([0-9.]+) fps.*/\1/' <<<"$play")"
  label="all"; [ "$cores" = "0,1" ] && label="2"
  printf '%-5s %-8s %-10s %9s %9s %9s %7s %8s %6s\n' "$scenario" "$label" "$quality" "$p50" "$p99" "$max" "$fps" "$rss" "$step"
done
echo
python3 - "$game_first" "$bare_first" <<'PY'
import sys
g, b = map(float, sys.argv[1:])
print(f"first window (--frames 1, median of 11): game {g:.3f} s, bare SDL window {b:.3f} s ({g / b:.2f}x)")
PY
game_rss="$(printf '%s\n' "${rows[@]}" | awk -F'|' '$1=="run" {print $5}' | sort -n | tail -1)"
python3 - "$game_rss" "$bare_rss" <<'PY'
import sys
g, b = map(float, sys.argv[1:])
print(f"peak RSS: windowed run {g:.0f} MB, bare SDL window {b:.0f} MB ({g / b:.2f}x)")
PY
