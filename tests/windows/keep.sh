# The Windows game kept with --keep under wine: the game written into
# %LOCALAPPDATA%\Pagoda and taken up again after Escape, a second game
# started meanwhile keeping nothing, and a game file that cannot be read
# kept aside as game.bad with a fresh deal.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
local=$(winepath -u "$(wine cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')")
folder=$local/Pagoda
rm -rf "$folder"
dir=$(gamedir)
# The game in the folder of its pictures.
game() { (cd "$dir" && exec "$pagoda" "$@"); }

# The window of a kept game: the id, and its deal number in deal.
keptwindow() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Pagoda - deal ${1:-[0-9]+}\$" | head -n 1)
  deal=
  [ -z "$window" ] || deal=$(xdotool getwindowname "$window" | sed 's/^Pagoda - deal //')
}

# Waits up to 10 s for a file.
waitfile() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

game --keep 2>"$scratch/err1" &
pid=$!
keptwindow
if [ -z "$window" ]; then
  fail "--keep: no window of a numbered deal appeared"
  kill -KILL "$pid"
else
  first=$deal
  waitfile "$folder/game" || fail "--keep: no game written into $folder"
  grep -q "^deal $first\$" <(unix "$folder/game") || fail "--keep: the game written is not deal $first"
  # A second game while the first runs keeps nothing, and says so.
  game --keep 2>"$scratch/err2" &
  second=$!
  for _ in $(seq 100); do
    [ -s "$scratch/err2" ] && break
    sleep 0.1
  done
  grep -q "^pagoda: another game keeps its game in .*Pagoda\\\\; this one is not kept\$" <(unix "$scratch/err2") ||
    fail "a second game: standard error says: $(unix "$scratch/err2")"
  for w in $(xdotool search --onlyvisible --name '^Pagoda - deal [0-9]+$'); do
    [ "$w" = "$window" ] || xdotool windowfocus --sync "$w" key Escape
  done
  expectexit "$second" 0 "the second game, Escape"
  xdotool windowfocus --sync "$window" key Escape
  expectexit "$pid" 0 "--keep, Escape"
  [ ! -s "$scratch/err1" ] || fail "--keep: standard error says: $(unix "$scratch/err1")"
  # Started again: the same deal.
  game --keep &
  pid=$!
  keptwindow "$first"
  if [ -z "$window" ]; then
    fail "--keep started again: no window of deal $first"
    kill -KILL "$pid"
  else
    xdotool windowfocus --sync "$window" key Escape
  fi
  expectexit "$pid" 0 "--keep started again, Escape"
fi

# A game file that cannot be read: kept aside, a fresh deal written.
printf 'not a game' >"$folder/game"
game --keep 2>"$scratch/err" &
pid=$!
keptwindow
waitfile "$folder/game.bad" || fail "a bad game file: not kept aside"
[ "$(cat "$folder/game.bad" 2>/dev/null)" = "not a game" ] || fail "a bad game file: game.bad is not the file as it was"
grep -q "could not be read (not a game this game can read, reason 1): kept aside as .*game.bad" <(unix "$scratch/err") ||
  fail "a bad game file: standard error says: $(unix "$scratch/err")"
if [ -n "$window" ]; then
  xdotool windowfocus --sync "$window" key Escape
  expectexit "$pid" 0 "a bad game file, Escape"
  grep -q "^deal $deal\$" <(unix "$folder/game") || fail "a bad game file: the fresh deal $deal not written"
else
  fail "a bad game file: no window appeared"
  kill -KILL "$pid"
fi
rm -rf "$folder"
finish
