# The real game under resize bursts, windows too small and too large, and a
# hundred resizes in a row, on a 4K screen.
. "$(dirname "$0")/common.bash"
inxvfb 3840x2160 python3 "$srcdir/tests/process/resizefaults.py" "$pagoda" "$(gamedir)" ||
  fail "the game under hostile resizes"
finish
