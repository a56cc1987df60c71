# The game in a real window under an input storm: pointer motion sent through
# XTest far faster than the game takes it in, so SDL's own queue fills and
# drops events, key releases among them. Return pressed and let go a dozen
# times in the storm must not go on dealing: once the game has taken in the
# whole storm, the board stays still. Prints the storm's figures.
. "$(dirname "$0")/common.bash"
needx

# The processor time the game has used, in clock ticks.
cputime() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
tick=$(getconf CLK_TCK)

# Sets idle to the time the game idles again after a storm, taken in: under
# a tenth of a second of processor time in a second; empty when it is still
# busy 10 s later.
waitidle() {
  local last now
  idle=
  last=$(cputime)
  for _ in $(seq 100); do
    sleep 0.1
    now=$(cputime)
    if [ $(((now - last) * 100)) -lt "$tick" ]; then
      idle=$(ms)
      return
    fi
    last=$now
  done
}

startgame "$(gamedir)"
if [ -z "$window" ]; then
  fail "no window appeared"
  finish
fi
sleep 0.3
before=$(rss "$pid")
"$bindir/xwatch" "$window" 10000 >"$scratch/watch" &
watcher=$!
"$bindir/xflood" 1000 12 >"$scratch/flood"
end=$(awk '$1 == "end" {print $2}' "$scratch/flood")
# Classic SDL idles at once; sdl12-compat first works through a backlog
# SDL 2 has kept. A repeat that deals every 33 ms idles as well, and shows in
# the board changing below.
waitidle
if [ -z "$idle" ]; then
  fail "the game was still busy 10 s after the storm"
else
  # Half a second shows a stuck repeat many times over.
  sleep 0.5
  "$bindir/xflood" 0 1 >"$scratch/key"
  key=$(awk '$1 == "key" {print $2}' "$scratch/key")
  sleep 0.3
  from=$(awk -v e="$end" -v i="$idle" 'BEGIN {printf "%.1f", (i - 100 > e ? i - 100 : e) + 100}')
  late=$(awk -v from="$from" -v to="$key" '$1 > from && $1 < to {n++} END {print n + 0}' "$scratch/watch")
  [ "$late" -eq 0 ] || fail "the board changed $late times later than 100 ms after the game took in the storm"
  answer=$(awk -v t="$key" '$1 > t {printf "%.0f", $1 - t; exit}' "$scratch/watch")
  if [ -z "$answer" ]; then
    fail "Enter after the storm dealt no new game"
  else
    echo "storm: $(awk '$1 == "rate" {print $2}' "$scratch/flood") events/s for 1 s;" \
      "RSS ${before} kB before, $(rss "$pid") kB after; idle again $((idle - ${end%.*})) ms after it;" \
      "Enter then answered in ${answer} ms"
  fi
fi
kill "$watcher"
wait "$watcher" 2>/dev/null

# A flood of clicks on the lone tile at the left, which each click takes and
# lets go. SDL 1.2 on SDL 2 took hold of the pointer at every press and let
# go at every release, a round trip to the server each, and the clicks it
# could not take in at that pace piled up: Enter after the flood went
# unanswered for minutes (classic SDL: at once). The game must idle again
# soon, and Enter then deal at once: its new deal is the first picture after
# it unlike any the clicks gave.
xdotool mousemove 20 205
"$bindir/xwatch" "$window" 15000 >"$scratch/watch" &
watcher=$!
"$bindir/xflood" 1000 0 clicks >"$scratch/flood"
end=$(awk '$1 == "end" {print $2}' "$scratch/flood")
waitidle
if [ -z "$idle" ]; then
  fail "the game was still busy 10 s after a flood of clicks"
else
  "$bindir/xflood" 0 1 >"$scratch/key"
  key=$(awk '$1 == "key" {print $2}' "$scratch/key")
  answer=
  for _ in $(seq 40); do
    answer=$(awk -v t="$key" '$1 <= t {seen[$2] = 1} $1 > t && !($2 in seen) {printf "%.0f", $1 - t; exit}' "$scratch/watch")
    [ -n "$answer" ] && break
    sleep 0.05
  done
  if [ -z "$answer" ]; then
    fail "Enter after a flood of clicks dealt no new game within 2 s"
  else
    echo "click storm: $(awk '$1 == "events" {print $2 / 2}' "$scratch/flood") clicks in 1 s; idle again" \
      "$((idle - ${end%.*})) ms after it; Enter then answered in ${answer} ms"
  fi
fi
kill "$watcher"
wait "$watcher" 2>/dev/null
xdotool key Escape
expectexit "$pid" 0 "Escape after the storm"
finish
