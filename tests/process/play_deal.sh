# The real game in a real X window, a numbered deal played to the empty
# board by reading the screen and clicking, with undo, redo, F1, F2 and Enter.
. "$(dirname "$0")/common.bash"
needx
keepshots
python3 "$srcdir/tests/process/playdeal.py" "$pagoda" "$(gamedir)" "$shots" || fail "playing a deal"
finish
