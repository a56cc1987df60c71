# The command line and PAGODA_SCALE as a user meets them: --help and --version
# on standard output with status 0, every mistake one line on standard error
# with status 64 before any window opens, and a game started away from its
# pictures saying where it looked.
. "$(dirname "$0")/common.bash"

dir=$(gamedir)

rundummy --help
[ "$status" -eq 0 ] || fail "--help: status $status"
[ -z "$err" ] || fail "--help: wrote to standard error: $err"
for text in 'Usage: pagoda [--scale N|auto|fill]' '--version' 'PAGODA_SCALE' 'Left arrow' 'Right arrow' \
            'Enter' 'F1' 'F2' 'F11, Alt+Enter' 'Escape' 'data/tiles0.pcx' 'data/bg0.pcx' 'Exit status:'; do
  grep -qF -- "$text" "$scratch/out" || fail "--help does not mention '$text'"
done
# Each exit status the game can end with, listed with its meaning.
for status_line in '  0 ' '  1 ' '  2 ' '  5 ' '  64 '; do
  grep -q "^$status_line" "$scratch/out" || fail "--help lists no exit status '$status_line'"
done
grep -q '^  0 .*SIGTERM, SIGINT or SIGHUP$' "$scratch/out" || fail "--help does not say the end signals end the game with 0"

version=$(sed -n 's/^project(pagoda VERSION \([0-9.]*\).*/\1/p' "$srcdir/CMakeLists.txt")
rundummy --version
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$out" = "Pagoda $version" ] || fail "--version printed '$out', expected 'Pagoda $version'"
[ -z "$err" ] || fail "--version: wrote to standard error: $err"

# usage NAME WANT -- ARGS...: the run refused with one line naming WANT.
usage() {
  local name=$1 want=$2
  shift 3
  rundummy "$@"
  [ "$status" -eq 64 ] || fail "$name: status $status, expected 64"
  [ -z "$out" ] || fail "$name: wrote to standard output: $out"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$name: not one line on standard error: $err"
  case $err in
    pagoda:*"$want"*) ;;
    *) fail "$name: '$err' does not say '$want'" ;;
  esac
}
usage "unknown option" "unknown argument '--bogus'" -- --bogus
usage "scale 0" "--scale takes 1 to 8, auto or fill, not '0'" -- --scale 0
usage "scale 9" "not '9'" -- --scale 9
usage "scale x" "not 'x'" -- --scale=x
usage "scale without value" "--scale needs a value" -- --scale
PAGODA_SCALE=9 usage "PAGODA_SCALE 9" "PAGODA_SCALE takes 1 to 8, auto or fill, not '9'" --
PAGODA_SCALE= usage "PAGODA_SCALE empty" "PAGODA_SCALE takes 1 to 8, auto or fill, not ''" --
export PAGODA_SCALE=0
usage "PAGODA_SCALE 0" "not '0'" --
rundummy --scale 1 --version
[ "$status" -eq 0 ] || fail "--scale over a bad PAGODA_SCALE: status $status"
unset PAGODA_SCALE

# No data/ here: the game's own line and status stay, and one more line says
# which file it tried, where, and what to do.
dir=$(mktemp -d -p "$scratch")
rundummy
[ "$status" -eq 2 ] || fail "no data/: status $status, expected 2"
[ "$out" = "Failed to load a tile set, code 1" ] || fail "no data/: standard output '$out'"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "no data/: not one line on standard error: $err"
here=$(cd "$dir" && pwd -P)
for text in data/tiles0.pcx "$here" "folder that holds data/" "installed pagoda command"; do
  case $err in
    *"$text"*) ;;
    *) fail "no data/: '$err' does not say '$text'" ;;
  esac
done
mkdir "$dir/data" && printf 'not a picture' >"$dir/data/tiles0.pcx"
rundummy
[ "$status" -eq 2 ] || fail "damaged tile set: status $status, expected 2"
[ "$out" = "Failed to load a tile set, code 2" ] || fail "damaged tile set: standard output '$out'"
case $err in
  *"data/tiles0.pcx in $here is not a tile set"*) ;;
  *) fail "damaged tile set: standard error '$err'" ;;
esac
finish
