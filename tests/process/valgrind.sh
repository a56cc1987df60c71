# The real game under valgrind's memcheck in a real X window, for a short
# scripted session: clicks on tiles, F1, F2, Left, Right, Enter, Escape. Any
# invalid read or write, any use of an unset value, or a block of the game's
# own that is definitely lost fails it. The blocks the game keeps until it
# ends (pixel tables, back buffers, glyphs, shadow plane, PCX read buffer,
# tile set picture) are still reachable through its globals, which is fine.
. "$(dirname "$0")/common.bash"

if ! command -v valgrind >/dev/null; then
  echo "skipped: valgrind is not installed"
  exit 77
fi

# Against sdl12-compat the game runs on SDL2, which loads the GL drivers; under
# valgrind they take minutes and report the dynamic loader's own reads. The
# game's code is the same either way, so it is checked on classic SDL 1.2.
case "${LD_LIBRARY_PATH:-}" in
  *sdl12-compat*)
    echo "skipped: memcheck runs against classic SDL 1.2"
    exit 77
    ;;
esac

# The suite hands it the plain game it builds beside a sanitized one.
if nm -D "$pagoda" 2>/dev/null | grep -q __asan_init || ldd "$pagoda" 2>/dev/null | grep -q libasan; then
  echo "skipped: valgrind cannot run a game built with AddressSanitizer"
  exit 77
fi
needx

dir=$(gamedir)
log="$scratch/memcheck.log"
(cd "$dir" && exec valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --track-origins=yes --num-callers=30 \
  --suppressions="$srcdir/tests/valgrind.supp" --log-file="$log" "$pagoda") &
pid=$!

# Under valgrind the window takes seconds to come up and every repaint is slow.
window=$(timeout 120 xdotool search --sync --name '^Pagoda$' | head -n 1)
if [ -z "$window" ]; then
  fail "no window appeared under valgrind"
  kill "$pid" 2>/dev/null
else
  # Give the first repaint time; a click that comes before it would be taken
  # against tile positions not yet set.
  sleep 3
  xdotool windowfocus --sync "$window"
  import -window root "rgb:$scratch/before.rgb"
  # Tiles at the ends of the rows of the first deal, free but for tile 71: 0, 11,
  # 12, 25, 70, 71, 72, the top tile 73, 132, 143, each clicked at its
  # middle. Each click after the first either pairs or changes the selection.
  mapfile -t points < <(python3 -B - "$srcdir/tools/pictures" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import board
for i in (0, 11, 12, 25, 70, 71, 72, 73, 132, 143, 73, 0):
    x, y = board.place(board.TILES[i])
    print(x + board.FACEW // 2, y + board.FACEH // 2)
EOF
  )
  for point in "${points[@]}"; do
    read -r x y <<<"$point"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.5
    if [ ! -e "$scratch/after.rgb" ]; then
      # The first click selects tile 0, which the repaint shows lightened.
      sleep 1
      import -window root "rgb:$scratch/after.rgb"
      cmp -s "$scratch/before.rgb" "$scratch/after.rgb" && fail "the first click changed nothing on the screen"
    fi
  done
  for key in F1 F2 F2 Left Right Left F1 Return F2 Escape; do
    xdotool key "$key"
    sleep 0.7
  done
fi

# The leak check at the end under valgrind takes a while.
waitgame "$pid" 120
status=${exitstatus:-0}
[ -n "$exitstatus" ] || fail "the game did not end on Escape under valgrind"

echo "--- memcheck summary"
sed -n '/HEAP SUMMARY/,$p' "$log" | sed 's/^==[0-9]*== //'
if [ "$status" -eq 99 ]; then
  cat "$log"
  fail "valgrind found errors"
elif [ "$status" -ne 0 ]; then
  cat "$log"
  fail "the game ended with status $status under valgrind"
fi
grep -q "ERROR SUMMARY: 0 errors" "$log" || fail "valgrind reported errors"
if grep -q "definitely lost: [1-9]" "$log"; then
  fail "blocks definitely lost"
fi
finish
