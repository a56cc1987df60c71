# The game in a real X window ends with status 0 on Escape and when its
# window is closed.
. "$(dirname "$0")/common.bash"
needx

dir=$(gamedir)
# Starts the game and waits for its window: pid and window, or a failure named by what.
startgame() {
  (cd "$dir" && exec "$pagoda") &
  pid=$!
  window=$(gamewindow)
  [ -n "$window" ] || fail "$1: no window appeared"
}

startgame Escape
[ -n "$window" ] && xdotool windowfocus --sync "$window" key Escape
expectexit "$pid" 0 "Escape"

startgame close
[ -n "$window" ] && "$bindir/xclose" "$window"
expectexit "$pid" 0 "window closed"
finish
