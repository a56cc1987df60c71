# The real game under resize bursts, windows too small and too large, and a
# hundred resizes in a row, on a 4K screen.
. "$(dirname "$0")/common.bash"
xvfb-run -a -s "-screen 0 3840x2160x24 -nolisten tcp -noreset" \
  python3 "$srcdir/tests/process/resizefaults.py" "$pagoda" "$(gamedir)" ||
  fail "the game under hostile resizes"
finish
