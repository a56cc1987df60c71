# The in-process tests of the Windows build under wine, each program whole
# in one process, on SDL's dummy video driver. Starting a program under wine
# takes a second or two of waiting for little work, so four run at a time.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
export SDL_VIDEODRIVER=dummy

# Runs one test program; its output goes to LOG.
runtest() { (cd "$scratch" && timeout 300 wine "$1" >"$2" 2>&1); }

# Runs one test program and writes its verdict to LOG.verdict: "ok" or
# "failed".
runone() {
  local test=$1 log=$2 ok=1
  runtest "$test" "$log" || ok=0
  # On a loaded machine wine now and then fails to start a program at all,
  # before GoogleTest prints its first line: that start, and only that one,
  # is tried once more. A program that started and failed fails.
  if [ "$ok" = 0 ] && ! unix "$log" | grep -q '^\[==========\]'; then
    echo "$(basename "$test" .exe) did not start under wine: $(unix "$log" | tail -n 3 | tr '\n' ' '); once more" \
      >"$log.retried"
    ok=1
    runtest "$test" "$log" || ok=0
  fi
  if [ "$ok" = 1 ]; then echo ok; else echo failed; fi >"$log.verdict"
}

tests=("$windowsbuild"/tests/windows/*_test.exe)
[ -f "${tests[0]}" ] || tests=()
running=0
for test in "${tests[@]}"; do
  if [ "$running" -ge 4 ]; then
    wait -n || true
    running=$((running - 1))
  fi
  runone "$test" "$scratch/$(basename "$test" .exe).log" &
  running=$((running + 1))
done
wait

for test in "${tests[@]}"; do
  name=$(basename "$test" .exe)
  log=$scratch/$name.log
  [ ! -f "$log.retried" ] || cat "$log.retried"
  if [ "$(cat "$log.verdict" 2>/dev/null)" != ok ]; then
    unix "$log" | grep -E '^\[  FAILED|Failure|^\[ RUN' | tail -n 20
    unix "$log" | tail -n 5
    fail "$name"
  else
    echo "$name: $(unix "$log" | grep -E '^\[  PASSED')"
  fi
done
[ "${#tests[@]}" -gt 0 ] || fail "no test programs in $windowsbuild/tests/windows"
finish
