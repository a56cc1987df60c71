# The real game with the aids on, deal 7 played in a real X window by clicks
# into a dead end: the prompt shows the warning exactly from the removal the
# solver finds lost on, and Left takes it away again.
. "$(dirname "$0")/common.bash"
needx
deal=7
plan=$("$bindir/deadendplan" $deal) || { fail "no plan for deal $deal"; finish; }
dir=$(gamedir)
set -m
(cd "$dir" && exec "$pagoda" --aids --deal $deal) &
pid=$!
set +m
window=$(timeout 20 xdotool search --sync --name "^Pagoda - deal $deal\$" | head -n 1)
[ -n "$window" ] || { fail "no window titled 'Pagoda - deal $deal'"; finish; }
xdotool windowfocus --sync "$window"
sleep 0.3

# The prompt area, as a hash of its pixels.
prompt() { import -window "$window" -crop 140x16+500+318 -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
plain=$(prompt)
keepshots

moves=0
while read -r a b ax ay bx by verdict; do
  moves=$((moves + 1))
  # Both clicks at once: xdotool would wait 100 ms after each.
  xdotool mousemove --window "$window" "$ax" "$ay" click --delay 0 1 \
          mousemove --window "$window" "$bx" "$by" click --delay 0 1
  if [ "$verdict" = win ]; then
    # A winnable board leaves the prompt as it was: 0.25 s for the game to
    # show otherwise.
    sleep 0.25
    [ "$(prompt)" = "$plain" ] || fail "removal $moves (tiles $a, $b) leaves a winnable board, but the prompt changed"
  else
    # The first changed capture may catch the warning's band half drawn on
    # a library that redraws the whole window: it counts once two captures
    # in a row agree.
    now=$plain
    last=$plain
    for _ in $(seq 100); do
      now=$(prompt)
      [ "$now" != "$plain" ] && [ "$now" = "$last" ] && break
      last=$now
      sleep 0.1
    done
    [ "$now" != "$plain" ] || fail "removal $moves (tiles $a, $b) leaves the board lost, and the prompt says nothing"
    import -window "$window" "$shots/dead_end.png"
    sleep 0.3
    [ "$(prompt)" = "$now" ] || fail "the warning did not stay"
  fi
done <<< "$plan"
[ "$moves" -gt 1 ] || fail "the plan has $moves removals"

xdotool key Left
sleep 0.3
[ "$(prompt)" = "$plain" ] || fail "Left took the dead end back, but the warning stayed"
xdotool key Escape
expectexit "$pid" 0 "Escape"
finish
