# common.bash -- shared by the whole-program tests: the arguments, a scratch
# directory, the X server and small checks. Sourced, not run.
pagoda=$1
srcdir=$2
bindir=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A game kept (the installed launcher keeps it) is kept here, never in the
# home folder of whoever runs the tests.
export XDG_STATE_HOME=$scratch/state
failures=0
# Where the tests that look at the game's window leave their screenshots.
shots=$bindir/screenshots

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The milliseconds since the epoch.
ms() { echo "${EPOCHREALTIME/./}" | cut -c1-13; }

# The arguments of an X server of one screen of SIZE (WIDTHxHEIGHT), for
# xvfb-run -s: 24 bits deep, so screenshots read back exactly. SDL 1.2
# connects to the display twice, once to see that it is there and then for
# good; without -noreset a server whose only client has just left resets in
# between and may refuse the second connection.
xserver() {
  echo "-screen 0 ${1}x24 -nolisten tcp -noreset"
}

# Runs COMMAND... with DISPLAY set to an X server of its own, Xvfb with one
# screen of SIZE, and returns its status. The server takes a free display
# number itself and writes it to descriptor 3 once it answers (-displayfd),
# so that any number of tests can start theirs at the same moment.
inxvfb() {
  local size=$1 number=$scratch/display.$BASHPID.$RANDOM server status=0
  shift
  Xvfb -displayfd 3 $(xserver "$size") 3>"$number" 2>"$number.log" &
  server=$!
  while ! grep -q '^[0-9][0-9]*$' "$number" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null; then
      echo "FAIL: Xvfb did not start: $(cat "$number.log")"
      return 1
    fi
    sleep 0.01
  done
  DISPLAY=:$(cat "$number") "$@" || status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  return "$status"
}

# Runs the calling script again inside its own X server with a screen of
# SIZE (the game's own 640x400 unless given), unless it already is.
needx() {
  if [ -z "${PAGODA_INXVFB:-}" ]; then
    local status=0
    PAGODA_INXVFB=1 inxvfb "${1:-640x400}" bash "$0" "$pagoda" "$srcdir" "$bindir" || status=$?
    exit "$status"
  fi
}

# Makes the screenshots' folder, for a test that leaves some there.
keepshots() { mkdir -p "$shots"; }

# A game directory whose data/ holds the shipped pictures.
gamedir() {
  local dir
  dir=$(mktemp -d -p "$scratch")
  ln -s "$srcdir/data" "$dir/data"
  echo "$dir"
}

# rundummy ARGS... -- the game in $dir on the dummy display, which a run
# that only answers or refuses never opens; sets status, out, err.
rundummy() {
  status=0
  (cd "$dir" && SDL_VIDEODRIVER=dummy timeout 20 "$pagoda" "$@" >"$scratch/out" 2>"$scratch/err") || status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

# Waits for the game's window and prints its id: the plain game's, or a
# kept game's, which names its deal.
gamewindow() {
  timeout 20 xdotool search --sync --name '^Pagoda( - deal [0-9]+)?$' | head -n 1
}

# Waits up to SECONDS for a process to end and sets exitstatus to its exit
# status; a process still running then is killed and exitstatus is empty.
waitgame() {
  local pid=$1 seconds=$2
  exitstatus=
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    return
  fi
  exitstatus=0
  wait "$pid" || exitstatus=$?
}

# Waits up to 20 s for a process and checks its exit status.
expectexit() {
  local pid=$1 want=$2 what=$3
  waitgame "$pid" 20
  if [ -z "$exitstatus" ]; then
    fail "$what: the game did not end"
  elif [ "$exitstatus" -ne "$want" ]; then
    fail "$what: exit status $exitstatus, expected $want"
  fi
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}

# Starts the game in directory $1, waits for its window and gives it the
# keyboard: sets pid and window (empty when none appeared). Under job control
# the game starts with the signals a terminal leaves it; a script's
# background job would start with SIGINT and SIGQUIT ignored.
startgame() {
  set -m
  (cd "$1" && exec "$pagoda") &
  pid=$!
  set +m
  window=$(gamewindow)
  [ -z "$window" ] || xdotool windowfocus --sync "$window"
}

# Starts the launcher $1 from / and checks that it became the game $2 running
# in the folder $3, then ends it with Escape; $4 names it in failures.
launchedgame() {
  (cd / && exec "$1") &
  pid=$!
  window=$(gamewindow)
  if [ -z "$window" ]; then
    fail "$4: no window appeared"
  else
    [ "$(readlink "/proc/$pid/exe")" = "$2" ] || fail "$4: not replaced by the game $2"
    [ "$(readlink "/proc/$pid/cwd")" = "$3" ] || fail "$4: the game runs in $(readlink "/proc/$pid/cwd")"
    xdotool windowfocus --sync "$window" key Escape
  fi
  expectexit "$pid" 0 "$4, Escape"
}

# The resident memory of a process in kB.
rss() {
  awk '/^VmRSS/ {print $2}' "/proc/$1/status"
}
