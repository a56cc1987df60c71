# The in-process tests of the Windows build under wine, each program whole
# in one process, on SDL's dummy video driver.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
export SDL_VIDEODRIVER=dummy

# Runs one test program; its output goes to LOG.
runtest() { (cd "$scratch" && timeout 300 wine "$1" >"$2" 2>&1); }

ran=0
for test in "$windowsbuild"/tests/windows/*_test.exe; do
  name=$(basename "$test" .exe)
  log=$scratch/$name.log
  ran=$((ran + 1))
  ok=1
  runtest "$test" "$log" || ok=0
  # On a loaded machine wine now and then fails to start a program at all,
  # before GoogleTest prints its first line: that start, and only that one,
  # is tried once more. A program that started and failed fails.
  if [ "$ok" = 0 ] && ! unix "$log" | grep -q '^\[==========\]'; then
    echo "$name did not start under wine: $(unix "$log" | tail -n 3 | tr '\n' ' '); once more"
    ok=1
    runtest "$test" "$log" || ok=0
  fi
  if [ "$ok" = 0 ]; then
    unix "$log" | grep -E '^\[  FAILED|Failure|^\[ RUN' | tail -n 20
    unix "$log" | tail -n 5
    fail "$name"
  else
    echo "$name: $(unix "$log" | grep -E '^\[  PASSED')"
  fi
done
[ "$ran" -gt 0 ] || fail "no test programs in $windowsbuild/tests/windows"
finish
