# Layout files as a player meets them: --layouts lists the shipped ones, and
# every layout that cannot be played is refused before any window opens,
# with status 64 and one line naming the file and the reason, whether asked
# for by --layout or PAGODA_LAYOUT.
. "$(dirname "$0")/common.bash"

dir=$(gamedir)

rundummy --layouts
[ "$status" -eq 0 ] || fail "--layouts: status $status"
[ -z "$err" ] || fail "--layouts: wrote to standard error: $err"
listed=$(ls "$srcdir/data/layouts" | sed -n 's/\.layout$//p' | sort)
[ "$(echo "$out" | cut -d' ' -f1)" = "$listed" ] || fail "--layouts does not list each shipped layout once, in order: $out"
echo "$out" | grep -q '^fortress  *Fortress: 144 tiles on 4 levels$' || fail "--layouts: no line for Fortress: $out"
echo "$out" | grep -q 'cannot be played' && fail "--layouts lists a shipped layout that cannot be played: $out"

# Away from data/ there is nothing to list, and the line says where it looked.
away=$dir
dir=$(mktemp -d -p "$scratch")
rundummy --layouts
[ "$status" -eq 2 ] || fail "--layouts away from data/: status $status, expected 2"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "--layouts away from data/: not one line: $err"
case $err in
  "pagoda: no layouts in data/layouts here;"*) ;;
  *) fail "--layouts away from data/: '$err'" ;;
esac
dir=$away

# The files refused, each built here.
files=$scratch/files
mkdir -p "$files/folder"
mkfifo "$files/fifo"
printf 'hello\n' >"$files/words.txt"
printf 'pagoda-layout 1\nname Three\nlevel 0\n111111\n111111\n' >"$files/odd.txt"
printf 'pagoda-layout 1\nname Cut\nlevel 0\n1111\n11\n' >"$files/cut.txt"
printf '<mahjongg><map name="One"><row y="0" left="0" right="1"/></map></mahjongg>\n' >"$files/maps.xml"
head -c 1048577 /dev/zero >"$files/large.txt"

# refused WANT -- ARGS...: the run refused with one line naming WANT.
refused() {
  local want=$1
  shift 2
  rundummy "$@"
  local what="$* (PAGODA_LAYOUT=${PAGODA_LAYOUT-unset})"
  [ "$status" -eq 64 ] || fail "$what: status $status, expected 64"
  [ -z "$out" ] || fail "$what: wrote to standard output: $out"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$what: not one line on standard error: $err"
  case $err in
    "pagoda: $want"*" (pagoda --help tells more)") ;;
    *) fail "$what: '$err' does not say 'pagoda: $want'" ;;
  esac
}
refused "$files/none.txt: no such file" -- --layout "$files/none.txt"
refused "$files/folder: not a file" -- --layout "$files/folder"
refused "$files/fifo: not a file" -- --layout "$files/fifo"
refused "$files/words.txt: not a layout" -- --layout "$files/words.txt"
refused "$files/odd.txt: " -- --layout "$files/odd.txt"
refused "$files/cut.txt: line 4, column 3: a cell of no whole tile" -- --layout="$files/cut.txt"
refused "$files/maps.xml: no map named 'two' (its maps: One)" -- --layout "$files/maps.xml#two"
refused "$files/large.txt: larger than any layout" -- --layout "$files/large.txt"
refused "nosuch: no layout of that name is shipped" -- --layout nosuch
refused "--layout needs a layout's name or a file" -- --layout
refused "--layout needs a layout's name or a file, not ''" -- --layout ''

# PAGODA_LAYOUT asks the same; --layout wins over it.
PAGODA_LAYOUT=$files/odd.txt refused "$files/odd.txt: " --
PAGODA_LAYOUT=$files/odd.txt refused "$files/cut.txt: " -- --layout "$files/cut.txt"
PAGODA_LAYOUT= refused "PAGODA_LAYOUT names no layout" --

finish
