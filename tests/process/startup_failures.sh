# The fatal start-up failures: their messages, streams and exit statuses.
. "$(dirname "$0")/common.bash"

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
  env SDL_VIDEODRIVER=dummy LD_PRELOAD="$bindir/libfailvideo.so" ASAN_OPTIONS=verify_asan_link_order=0 "$pagoda"

dir=$(mktemp -d -p "$scratch")
check "no tile set" 2 out "Failed to load a tile set, code 1" -- \
  env SDL_VIDEODRIVER=dummy "$pagoda"
mkdir "$dir/data" && printf 'not a picture' >"$dir/data/tiles0.pcx"
check "tile set not a picture" 2 out "Failed to load a tile set, code 2" -- \
  env SDL_VIDEODRIVER=dummy "$pagoda"
finish
