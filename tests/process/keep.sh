# The game kept with --keep, as a process: taken up again after each way of
# ending with the very screen it left, hostile files in the state folder,
# two games at once, and the bare game writing nothing (tests/process/keep.py).
. "$(dirname "$0")/common.bash"
needx
keepshots
python3 "$srcdir/tests/process/keep.py" "$pagoda" "$(gamedir)" "$bindir" "$shots" || fail "the kept game"
finish
