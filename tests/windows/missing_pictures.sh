# The Windows game under wine started away from its pictures: the message
# on standard output and error as on the desktop, with the Windows name of
# the folder, shown in a message box too; the game ends with status 2 once
# the box is closed.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
shots="$bindir/windows/screenshots"
mkdir -p "$shots"

dir=$(mktemp -d -p "$scratch")
(cd "$dir" && exec "$pagoda" >"$scratch/out" 2>"$scratch/err") &
pid=$!
# The box is the window named Pagoda that is narrower than the game's,
# which wine opens too, with its frame, before the pictures are looked for;
# only a shown box can take the focus.
box=
for _ in $(seq 200); do
  for w in $(xdotool search --onlyvisible --name '^Pagoda$' 2>/dev/null); do
    width=$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {print $2}')
    [ -n "$width" ] && [ "$width" -lt 600 ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -z "$box" ]; then
  fail "no message box appeared"
else
  sleep 0.5
  import -window root "$shots/missing-pictures.png"
  xdotool windowfocus --sync "$box" key Return
fi
expectexit "$pid" 2 "missing pictures"

where=$(winepath -w "$dir")
want_out="Failed to load a tile set, code 1"
want_err="pagoda: no data/tiles0.pcx in $where; run the game from the folder that holds data/, or start it from its shortcut in the Start menu"
[ "$(unix "$scratch/out")" = "$want_out" ] || fail "standard output: $(unix "$scratch/out")"
[ "$(unix "$scratch/err")" = "$want_err" ] || fail "standard error: $(unix "$scratch/err"), expected $want_err"
finish
