#!/bin/sh
# Installs a build into a fresh prefix whose path holds spaces, quotes and a dollar sign, and checks the
# layout: the program's folder with help/ beside the program, the launcher, a valid desktop entry that
# starts the launcher, and the icons. The launcher is then run through a link, with a stand-in program.
# Usage: check_install.sh CMAKE BUILD_DIR DESKTOP_FILE_VALIDATE
set -eu
cmake=$1
build=$2
validate=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/my \"games\" \$HOME prefix"
problems=0
fail() {
    echo "install: $*" >&2
    problems=$((problems + 1))
}
need() { # test-flag path
    test "$1" "$2" || fail "missing or wrong kind ($1): ${2#"$prefix"/}"
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    exit 1
}

program_dir="$prefix/lib/orvantel"
need -x "$program_dir/orvantel"
need -f "$program_dir/help/index.htm"
for shipped in "$build"/bin/help/*; do
    need -f "$program_dir/help/${shipped##*/}"
done
test -e "$program_dir/help/CMakeLists.txt" && fail "the help folder's CMakeLists.txt was installed"
need -x "$prefix/bin/orvantel"
need -f "$prefix/share/icons/hicolor/scalable/apps/orvantel.svg"
for rendered in "$build"/packaging/icons/*/orvantel.png; do
    test -e "$rendered" || continue
    size=${rendered%/orvantel.png}
    need -f "$prefix/share/icons/hicolor/${size##*/}/apps/orvantel.png"
done

entry="$prefix/share/applications/orvantel.desktop"
need -f "$entry"
"$validate" "$entry" || fail "desktop-file-validate rejects the installed entry"
# Inside the quotes " ` $ \ are escaped, and the string level doubles each backslash once more.
expected_exec="Exec=\"$work/my \\\\\"games\\\\\" \\\\\$HOME prefix/bin/orvantel\""
grep -qxF "$expected_exec" "$entry" || fail "Exec line is $(grep '^Exec=' "$entry"), expected $expected_exec"
grep -qxF "Comment=瞬間記憶を鍛えるゲームです" "$entry" || fail "the Comment is not the program's description"

# The launcher, started through a link from elsewhere, runs the program in lib/orvantel with its arguments.
cat >"$program_dir/orvantel" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$0" "$@" >"$(dirname "$0")/started"
STANDIN
ln -s "$prefix/bin/orvantel" "$work/orvantel-link"
"$work/orvantel-link" "one two" three
printf '%s\n' "$prefix/bin/../lib/orvantel/orvantel" "one two" three >"$work/expected"
cmp -s "$work/expected" "$program_dir/started" || fail "the launcher started: $(cat "$program_dir/started" 2>/dev/null)"

test "$problems" -eq 0 && echo "install layout, launcher and desktop entry: all good"
exit "$problems"
