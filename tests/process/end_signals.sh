# SIGTERM, SIGINT and SIGHUP end the game in a real window with status 0
# within a second, idle and in an input storm (XTest pointer motion far
# faster than the game takes it in, which fills SDL's queue); so do several
# of them in a row, sent while the game is already ending. SIGQUIT, a crash
# signal, ends it at once with its own status, in the storm too.
. "$(dirname "$0")/common.bash"
needx
ulimit -c 0  # SIGQUIT must leave no core file behind
dir=$(gamedir)

# ask SIGNAL LOAD WANT [COUNT GAP]: starts the game, sends it SIGNAL after
# half a second of LOAD (idle or storm), COUNT times (1 unless told) GAP
# seconds apart, and expects exit status WANT within a second of the first.
ask() {
  local sig=$1 load=$2 want=$3 count=${4:-1} gap=${5:-0} flood= sent took what
  what="SIG$sig, $load"
  if [ "$count" -gt 1 ]; then
    what="$count x SIG$sig, $gap s apart, $load"
    [ "$gap" != 0 ] || what="$count x SIG$sig back to back, $load"
  fi
  startgame "$dir"
  if [ -z "$window" ]; then
    fail "$what: no window appeared"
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
  for _ in $(seq 2 "$count"); do
    [ "$gap" = 0 ] || sleep "$gap"
    kill -"$sig" "$pid" 2>/dev/null || break
  done
  waitgame "$pid" 1
  took=$(($(ms) - sent))
  if [ -z "$exitstatus" ]; then
    fail "$what: the game was still running a second later"
  elif [ "$exitstatus" -ne "$want" ]; then
    fail "$what: exit status $exitstatus, expected $want"
  elif [ "$took" -gt 1100 ]; then
    fail "$what: ended $took ms after the first signal"
  else
    echo "$what: status $exitstatus after $took ms or less"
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
# A second request while the first is being carried out is the same request.
ask TERM idle 0 2 0
ask TERM storm 0 2 0.001
ask INT storm 0 5 0.2
ask QUIT storm 131
finish
