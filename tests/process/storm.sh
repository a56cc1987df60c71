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
# The game has taken in the storm when it idles again: under a tenth of a
# second of processor time in a second. Classic SDL is there at once;
# sdl12-compat first works through a backlog SDL 2 has kept. A repeat that
# deals every 33 ms idles as well, and shows in the board changing below.
idle=
last=$(cputime)
for _ in $(seq 100); do
  sleep 0.1
  now=$(cputime)
  if [ $(((now - last) * 100)) -lt "$tick" ]; then
    idle=$(ms)
    break
  fi
  last=$now
done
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
xdotool key Escape
expectexit "$pid" 0 "Escape after the storm"
finish
