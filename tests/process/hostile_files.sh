# Names in data/ that are not pictures at all: a FIFO (which would hold the
# game in open for ever, waiting for a writer), a socket, a directory and
# /dev/zero through a symlink. As tile set 0 each ends the game within a
# second with the loader's code; as the next tile set and background, F1 and
# F2 come back to number 0 and the game plays on.
. "$(dirname "$0")/common.bash"
needx

# hostile KIND PATH: puts a non-file of that kind at PATH.
hostile() {
  rm -rf "$2"
  case $1 in
    FIFO) mkfifo "$2" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    directory) mkdir "$2" ;;
    /dev/zero) ln -s /dev/zero "$2" ;;
  esac
}
kinds=(FIFO socket directory /dev/zero)
declare -A code=([FIFO]=10 [socket]=1 [directory]=10 [/dev/zero]=10)

for kind in "${kinds[@]}"; do
  dir=$(mktemp -d -p "$scratch")
  mkdir "$dir/data"
  hostile "$kind" "$dir/data/tiles0.pcx"
  (cd "$dir" && SDL_VIDEODRIVER=dummy exec "$pagoda" >"$scratch/out" 2>&1) &
  waitgame $! 1
  if [ -z "$exitstatus" ]; then
    fail "$kind as tile set 0: still running after a second"
  elif [ "$exitstatus" -ne 2 ] || ! grep -qx "Failed to load a tile set, code ${code[$kind]}" "$scratch/out"; then
    fail "$kind as tile set 0: status $exitstatus, $(cat "$scratch/out"), expected code ${code[$kind]}"
  fi
done

# One game; before each round tiles1.pcx and bg1.pcx become the next kind.
dir=$(mktemp -d -p "$scratch")
mkdir "$dir/data"
ln -s "$srcdir/data/tiles0.pcx" "$srcdir/data/bg0.pcx" "$dir/data/"
startgame "$dir"
if [ -z "$window" ]; then
  fail "no window appeared"
  finish
fi
picture() { "$bindir/xwatch" "$window" 0 | cut -d' ' -f2; }
xdotool key F2  # background 0, so that F2 next tries 1
sleep 0.5
before=$(picture)
for kind in "${kinds[@]}"; do
  hostile "$kind" "$dir/data/tiles1.pcx"
  hostile "$kind" "$dir/data/bg1.pcx"
  xdotool key F1 F2
  sleep 0.5
  [ "$(picture)" = "$before" ] || fail "F1 and F2 over a $kind did not come back to tile set 0 and background 0"
  # A game that waits on the file would not deal.
  xdotool key Return
  sleep 0.5
  after=$(picture)
  [ "$after" != "$before" ] || fail "after F1 and F2 over a $kind, Enter dealt no new game within a second"
  before=$after
done
xdotool key Escape
expectexit "$pid" 0 "Escape after F1 and F2"
finish
