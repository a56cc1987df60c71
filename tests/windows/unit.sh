# The in-process tests of the Windows build under wine, each program whole
# in one process, on SDL's dummy video driver.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
export SDL_VIDEODRIVER=dummy
ran=0
for test in "$windowsbuild"/tests/windows/*_test.exe; do
  name=$(basename "$test" .exe)
  ran=$((ran + 1))
  if ! (cd "$scratch" && timeout 300 wine "$test" >"$scratch/$name.log" 2>&1); then
    unix "$scratch/$name.log" | grep -E '^\[  FAILED|Failure|^\[ RUN' | tail -n 20
    fail "$name"
  else
    echo "$name: $(unix "$scratch/$name.log" | grep -E '^\[  PASSED')"
  fi
done
[ "$ran" -gt 0 ] || fail "no test programs in $windowsbuild/tests/windows"
finish
