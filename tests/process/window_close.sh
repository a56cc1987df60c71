# The game in a real X window ends with status 0 on Escape and when its
# window is closed, also while a key whose action takes longer than the key
# repeat's period is held.
. "$(dirname "$0")/common.bash"
needx

dir=$(gamedir)
startgame "$dir"
if [ -z "$window" ]; then
  fail "Escape: no window appeared"
else
  xdotool key Escape
fi
expectexit "$pid" 0 "Escape"

startgame "$dir"
if [ -z "$window" ]; then
  fail "close: no window appeared"
else
  "$bindir/xclose" "$window"
fi
expectexit "$pid" 0 "window closed"

# Tile set 1 is a picture of 4800 x 4800 pixels without a single run, which
# takes a sanitized game over a tenth of a second to load: held, F1 comes
# round again long before each load is over, and the game must still hear
# the close between two loads and end after the one in hand.
cputime() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
dir=$(mktemp -d -p "$scratch")
mkdir "$dir/data"
ln -s "$srcdir/data/tiles0.pcx" "$dir/data/"
python3 - "$dir/data/tiles1.pcx" <<'EOF'
import sys
side = 4800
header = bytearray(128)
header[0:4] = bytes([10, 5, 1, 8])  # PCX version 5, run-length coded, 8 bits
header[8:12] = (side - 1).to_bytes(2, "little") * 2
header[65] = 1
header[66:68] = side.to_bytes(2, "little")
row = bytes(x % 192 for x in range(side))  # all below 192: no runs
with open(sys.argv[1], "wb") as f:
    f.write(header + row * side + b"\x0c" + bytes(range(256)) * 3)
EOF
startgame "$dir"
if [ -z "$window" ]; then
  fail "close while F1 is held: no window appeared"
else
  xdotool keydown F1
  before=$(cputime)
  sleep 1
  busy=$(($(cputime) - before))
  sent=$(ms)
  "$bindir/xclose" "$window"
  waitgame "$pid" 5
  took=$(($(ms) - sent))
  xdotool keyup F1
  if [ -z "$exitstatus" ]; then
    fail "close while F1 is held: the game was still running 5 s later"
  elif [ "$exitstatus" -ne 0 ]; then
    fail "close while F1 is held: exit status $exitstatus, expected 0"
  else
    echo "close while F1 is held: status 0 after $took ms or less" \
      "(loading for $((busy * 100 / $(getconf CLK_TCK))) % of the second before)"
  fi
fi
finish
