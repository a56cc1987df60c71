# SIGTERM, SIGINT and SIGHUP end the game in a real window with status 0
# within a second, idle and in an input storm (XTest pointer motion far
# faster than the game takes it in, which fills SDL's queue). SIGQUIT, a
# crash signal, ends it at once with its own status, in the storm too.
. "$(dirname "$0")/common.bash"
needx
ulimit -c 0  # SIGQUIT must leave no core file behind
dir=$(gamedir)

ms() { echo "${EPOCHREALTIME/./}" | cut -c1-13; }

# ask SIGNAL LOAD WANT: starts the game, sends it SIGNAL after half a second
# of LOAD (idle or storm) and expects exit status WANT within a second.
ask() {
  local sig=$1 load=$2 want=$3 flood= sent
  startgame "$dir"
  if [ -z "$window" ]; then
    fail "SIG$sig, $load: no window appeared"
    kill -KILL "$pid"
    return
  fi
  if [ "$load" = storm ]; then
    "$bindir/xflood" 3000 0 >/dev/null &
    flood=$!
  fi
  sleep 0.5
  sent=$(ms)
  kill -"$sig" "$pid"
  waitgame "$pid" 1
  if [ -z "$exitstatus" ]; then
    fail "SIG$sig, $load: the game was still running a second later"
  elif [ "$exitstatus" -ne "$want" ]; then
    fail "SIG$sig, $load: exit status $exitstatus, expected $want"
  else
    echo "SIG$sig, $load: status $exitstatus after $(($(ms) - sent)) ms or less"
  fi
  if [ -n "$flood" ]; then
    kill "$flood"
    wait "$flood" 2>/dev/null
  fi
}

for sig in TERM INT HUP; do
  ask "$sig" idle 0
  ask "$sig" storm 0
done
ask QUIT storm 131
finish
