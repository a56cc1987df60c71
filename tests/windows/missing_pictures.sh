# The Windows game under wine started away from its pictures: the message
# on standard output and error as on the desktop, with the Windows name of
# the folder, shown in a message box too; the game ends with status 2 once
# the box is closed. Started in a folder without them, the advice is to
# start it elsewhere; started in its own folder, as its Start menu shortcut
# starts it, the pictures are gone from where they were installed, and the
# advice is to install the game again.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
shots="$bindir/windows/screenshots"
mkdir -p "$shots"

# missing NAME DIR ADVICE GAME...: runs GAME in DIR, keeps a screenshot of
# its box as missing-pictures-NAME.png, closes the box and checks the
# messages, the folder named as Windows names DIR and the ADVICE.
missing() {
  local name=$1 dir=$2 advice=$3 box= width
  shift 3
  (cd "$dir" && exec "$@" >"$scratch/out" 2>"$scratch/err") &
  pid=$!
  # The box is the window named Pagoda that is narrower than the game's,
  # which wine opens too, with its frame, before the pictures are looked for;
  # only a shown box can take the focus.
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --name '^Pagoda$' 2>/dev/null); do
      width=$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {print $2}')
      [ -n "$width" ] && [ "$width" -lt 600 ] && box=$w
    done
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    fail "$advice: no message box appeared"
  else
    sleep 0.5
    import -window root "$shots/missing-pictures-$name.png"
    xdotool windowfocus --sync "$box" key Return
  fi
  expectexit "$pid" 2 "missing pictures, $advice"
  local want_out="Failed to load a tile set, code 1"
  local want_err="pagoda: no data/tiles0.pcx in $(winepath -w "$dir"); $advice"
  [ "$(unix "$scratch/out")" = "$want_out" ] || fail "standard output: $(unix "$scratch/out")"
  [ "$(unix "$scratch/err")" = "$want_err" ] || fail "standard error: $(unix "$scratch/err"), expected $want_err"
}

elsewhere=$(mktemp -d -p "$scratch")
missing elsewhere "$elsewhere" "run the game from the folder that holds data/, or start it from its shortcut in the Start menu" "$pagoda"
own=$(mktemp -d -p "$scratch")
cp "$windowsout/pagoda.exe" "$windowsout/SDL.dll" "$own/"
missing own "$own" "the pictures are missing from the game's own folder; install Pagoda again, or unpack its zip again" \
  wine "$own/pagoda.exe"
finish
