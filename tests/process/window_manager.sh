# The real game resized under a window manager, which has to answer every
# resize of the window and cannot while another client holds the server.
. "$(dirname "$0")/common.bash"
if ! command -v openbox >/dev/null; then
  echo "openbox is not installed: no window manager to run the game under"
  exit 77
fi
inxvfb 3840x2160 python3 "$srcdir/tests/process/windowmanager.py" "$pagoda" "$(gamedir)" ||
  fail "the game resized under a window manager"
finish
