# The real game in scaled, resized and fullscreen windows on the screens of
# laptops and desktops, 1366 x 768 and 1440 x 1080 to 4K, each pixel checked against the
# game at its own size.
. "$(dirname "$0")/common.bash"
# The screens side by side, each in an X server of its own, since each
# waits for what it checks; each one's output shown whole once all have ended.
# On 1440x1080 a window may take 85 % of the screen at scale 1 only, where a
# share a little larger would give it scale 2.
screens=(1366x768 1440x1080 1920x1080 2560x1440 3840x2160)
pids=()
for screen in "${screens[@]}"; do
  shots="$bindir/screenshots/scaled-$screen"
  mkdir -p "$shots"
  inxvfb "$screen" python3 "$srcdir/tests/process/scaledwindow.py" "$pagoda" "$(gamedir)" "$bindir/libfixedseed.so" \
    "$shots" "$screen" >"$scratch/$screen.out" 2>&1 &
  pids+=($!)
done
for i in "${!screens[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== screen ${screens[$i]}"
  cat "$scratch/${screens[$i]}.out"
  [ "$status" -eq 0 ] || fail "the game in scaled windows on a ${screens[$i]} screen"
done
finish
