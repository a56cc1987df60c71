# The fatal start-up failures: their messages, streams and exit statuses.
. "$(dirname "$0")/common.bash"
needx

# check NAME STATUS STREAM TEXT -- COMMAND...: runs the game and checks how it ended.
check() {
  local name=$1 want=$2 stream=$3 text=$4 status=0
  shift 5
  (cd "$dir" && "$@" >"$scratch/out" 2>"$scratch/err") || status=$?
  [ "$status" -eq "$want" ] || fail "$name: exit status $status, expected $want"
  grep -qF -- "$text" "$scratch/$stream" || fail "$name: '$text' not on std$stream: $(cat "$scratch/out" "$scratch/err")"
}

dir=$(gamedir)
check "unknown video driver" 1 err "Couldn't initialize SDL: " -- \
  env SDL_VIDEODRIVER=nosuchdriver "$pagoda"
check "no X display" 1 err "Couldn't initialize SDL: " -- \
  env -u DISPLAY SDL_VIDEODRIVER=x11 "$pagoda"
check "video mode refused" 5 err "Couldn't set display mode: no video mode for this test" -- \
  env SDL_VIDEODRIVER=dummy LD_PRELOAD="$bindir/libfailvideo.so" ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$pagoda"

dir=$(mktemp -d -p "$scratch")
check "no tile set" 2 out "Failed to load a tile set, code 1" -- \
  env SDL_VIDEODRIVER=dummy "$pagoda"
mkdir "$dir/data" && printf 'not a picture' >"$dir/data/tiles0.pcx"
check "tile set not a picture" 2 out "Failed to load a tile set, code 2" -- \
  env SDL_VIDEODRIVER=dummy "$pagoda"

# Started with standard input, output or error closed, the game must not
# take their numbers for the files it opens: with the X connection as
# descriptor 2, the message of a game that cannot start went into the
# connection and the game waited for its X server for ever. Each row is the
# descriptors closed; the game that cannot start ends with status 2 and says
# why on the streams still open, and the game that starts has /dev/null there.
for closed in 2 1 0 "0 1 2"; do
  redirect=
  for fd in $closed; do redirect+=" $fd>&-"; done
  nopictures=$(mktemp -d -p "$scratch")
  status=0
  (cd "$nopictures" && eval "exec timeout 20 \"\$pagoda\" >\"\$scratch/out\" 2>\"\$scratch/err\" $redirect") || status=$?
  [ "$status" -eq 2 ] || fail "closed $closed, no pictures: exit status $status, expected 2"
  case " $closed " in *" 1 "*) ;; *) grep -qF "Failed to load a tile set" "$scratch/out" || fail "closed $closed: nothing on stdout" ;; esac
  case " $closed " in *" 2 "*) ;; *) grep -qF "pagoda: no data/tiles0.pcx" "$scratch/err" || fail "closed $closed: nothing on stderr" ;; esac

  (cd "$(gamedir)" && eval "exec \"\$pagoda\" $redirect") &
  pid=$!
  window=$(gamewindow)
  if [ -z "$window" ]; then
    fail "closed $closed: no window appeared"
  else
    for fd in $closed; do
      target=$(readlink "/proc/$pid/fd/$fd")
      [ "$target" = /dev/null ] || fail "closed $closed: descriptor $fd of the running game is $target, not /dev/null"
    done
    xdotool windowfocus --sync "$window" key Escape
  fi
  expectexit "$pid" 0 "closed $closed, Escape"
done
finish
