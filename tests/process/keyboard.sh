# The real game in a real X window played with --keyboard's keys alone, each
# frame held against the bare game's after the same clicks; the bare game
# shows no change for those keys.
. "$(dirname "$0")/common.bash"
needx
keepshots
python3 "$srcdir/tests/process/keyboard.py" "$pagoda" "$(gamedir)" "$shots" "$bindir/webframes" || fail "playing with the keyboard"
finish
