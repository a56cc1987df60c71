# The Windows game's command line under wine: --version, and --help as on the
# desktop with the Windows notes after it, each with status 0; a usage
# error on standard error and in a message box, status 64 once it is closed.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
desktop=$bindir/../pagoda

status=0
"$pagoda" --version >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$(unix "$scratch/out")" = "$("$desktop" --version)" ] || fail "--version: $(unix "$scratch/out")"

status=0
"$pagoda" --help >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--help: status $status"
"$desktop" --help >"$scratch/desktop"
unix "$scratch/out" >"$scratch/windows"
head -c "$(wc -c <"$scratch/desktop")" "$scratch/windows" | cmp -s - "$scratch/desktop" ||
  fail "--help does not begin with the desktop's text"
grep -q '^On Windows the Start menu shortcut is the installed pagoda command' "$scratch/windows" ||
  fail "--help has no Windows notes"

"$pagoda" --scale 9 >"$scratch/out" 2>"$scratch/err" &
pid=$!
# Only once the box is shown can it take the focus: wine names it before it
# maps it, and focusing it then is an X error that leaves the game waiting.
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pagoda$' | head -n 1)
if [ -z "$box" ]; then
  fail "usage error: no message box appeared"
else
  xdotool windowfocus --sync "$box" key Return
fi
expectexit "$pid" 64 "usage error"
grep -q '^pagoda: .*(pagoda --help tells more)$' <(unix "$scratch/err") || fail "usage error: $(unix "$scratch/err")"
finish
