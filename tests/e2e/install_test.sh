#!/usr/bin/env bash
# Installs the build into a temporary prefix as a player or packager would,
# and checks what lands there: the three programs, the texts, the desktop
# entry, its icon and metainfo, the manual pages; then starts the installed
# programs, and the game again from the install moved elsewhere and from one
# made under DESTDIR.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

prefix=$work/prefix
if ! env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

app=org.talerwerk.Talerwerk
for f in bin/talerwerk bin/talerwerk-replay bin/talerwerk-session; do
  [ -x "$prefix/$f" ] || fail "$f is installed and can be run"
done
for f in share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app.svg \
         share/man/man6/talerwerk.6 share/man/man1/talerwerk-replay.1 share/man/man1/talerwerk-session.1; do
  [ -s "$prefix/$f" ] || fail "$f is installed"
done

# Every text of the checkout, unchanged, and nothing else beside them.
texts=0
for t in "$source"/data/tal*.dos; do
  [ -e "$t" ] || continue
  texts=$((texts + 1))
  cmp -s "$t" "$prefix/share/talerwerk/$(basename "$t")" || fail "$(basename "$t") is installed unchanged"
done
installed=$(find "$prefix/share/talerwerk" -type f 2>/dev/null | wc -l)
[ "$texts" = 14 ] || fail "data/ holds the fourteen texts, not $texts"
[ "$installed" = 14 ] || fail "share/talerwerk holds the fourteen texts, not $installed files"
for t in "$prefix"/share/talerwerk/*; do
  case "$(basename "$t")" in
    talhelp[defns].dos | talhelf[ay].dos | talback[defns].dos | talbacf[ay].dos) ;;
    *) fail "share/talerwerk/$(basename "$t") is none of the fourteen texts" ;;
  esac
done

# The installed game answers without opening a window.
out=$("$prefix/bin/talerwerk" --version 2>&1) || fail "talerwerk --version exits with 0"
[ "$out" = "talerwerk $version" ] || fail "talerwerk --version says \"talerwerk $version\", not \"$out\""

# The desktop entry starts the installed game with the installed icon.
desktop=$prefix/share/applications/$app.desktop
grep -qx 'Exec=talerwerk' "$desktop" || fail "the desktop entry runs talerwerk"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry names the installed icon"
grep -q '^Categories=.*\bGame;' "$desktop" || fail "the desktop entry is in the category Game"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || { cat "$work/desktop.log"; fail "desktop-file-validate"; }
else
  echo "desktop-file-validate not found: the desktop entry is not validated"
fi
metainfo=$prefix/share/metainfo/$app.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names the release $version"
grep -q '<project_license>GPL-2.0-or-later</project_license>' "$metainfo" || fail "the metainfo names the licence"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1 || { cat "$work/metainfo.log"; fail "appstreamcli validate"; }
else
  echo "appstreamcli not found: the metainfo is not validated"
fi

# The manual pages are filled in and read without a warning.
for page in man6/talerwerk.6 man1/talerwerk-replay.1 man1/talerwerk-session.1; do
  grep -q '@[A-Z]*@' "$prefix/share/man/$page" && fail "$page has a placeholder left"
  grep -q "talerwerk $version" "$prefix/share/man/$page" || fail "$page names the version"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$prefix/share/man/$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
done
grep -qF "/share/talerwerk" "$prefix/share/man/man6/talerwerk.6" || fail "talerwerk.6 names the data directory"

# The installed session runner in an empty records directory: it finds no
# texts there, says so when the help is asked for, and writes nothing.
records=$work/records
mkdir -p "$records" "$work/dumps"
cat >"$work/script" <<'SCRIPT'
type e
type Ada
key enter
dump menu
type 5
dump nohelp
key enter
key esc
SCRIPT
"$prefix/bin/talerwerk-session" --dir "$records" --out "$work/dumps" "$work/script" >"$work/session.out" 2>&1
status=$?
[ "$status" = 0 ] || { cat "$work/session.out"; fail "the session runner exits with 0, not $status"; }
grep -q 'T A L E R W E R K' "$work/dumps/menu.txt" 2>/dev/null || fail "the main menu is shown"
grep -q 'Cannot find original file' "$work/dumps/nohelp.txt" 2>/dev/null || fail "the missing help text is reported"
grep -q 'TALHELPE.DOS' "$work/dumps/nohelp.txt" 2>/dev/null || fail "the report names the help text"
[ -z "$(ls -A "$records")" ] || fail "nothing is written to the records directory: $(ls -A "$records")"
[ -s "$work/session.out" ] && { cat "$work/session.out"; fail "the session says nothing"; }

# The class server, where it was built: the program with its page; it
# answers --help without a database.
if [ -x "$build/src/app/talerwerk-class" ]; then
  [ -x "$prefix/bin/talerwerk-class" ] || fail "bin/talerwerk-class is installed"
  page=man1/talerwerk-class.1
  [ -s "$prefix/share/man/$page" ] || fail "$page is installed"
  grep -q "talerwerk $version" "$prefix/share/man/$page" || fail "$page names the version"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$prefix/share/man/$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
  (cd "$work" && "$prefix/bin/talerwerk-class" --help | grep -q 'class add NAME') || fail "talerwerk-class --help"
  [ -e "$work/talerwerk-class.sqlite" ] && fail "talerwerk-class --help makes no database"
fi

# The installed game reads the texts beside it: moved elsewhere, and made
# under DESTDIR, the install still finds its own (the help names them).
moved=$work/moved
mv "$prefix" "$moved"
help=$("$moved/bin/talerwerk" --help 2>&1) || fail "the moved talerwerk --help exits with 0"
case "$help" in
  *"from $moved/share/talerwerk."*) ;;
  *) fail "the moved install reads its texts from $moved/share/talerwerk, not: $(echo "$help" | grep -A1 'read from')" ;;
esac
staged=$work/staged
if ! DESTDIR=$staged cmake --install "$build" --prefix /opt/talerwerk >"$work/destdir.log" 2>&1; then
  cat "$work/destdir.log"
  fail "cmake --install with DESTDIR"
fi
[ -x "$staged/opt/talerwerk/bin/talerwerk" ] || fail "DESTDIR holds the installed game"
[ -s "$staged/opt/talerwerk/share/talerwerk/talhelpe.dos" ] || fail "DESTDIR holds the texts"
help=$("$staged/opt/talerwerk/bin/talerwerk" --help 2>&1) || fail "the staged talerwerk --help exits with 0"
case "$help" in
  *"from $staged/opt/talerwerk/share/talerwerk."*) ;;
  *) fail "the staged install reads its texts from $staged/opt/talerwerk/share/talerwerk" ;;
esac

if [ "$failures" != 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install: all checks passed"
