#!/usr/bin/env bash
# Builds the Debian package from a finished build directory and checks it:
# the files it installs, its control fields and dependencies, its
# documents, lintian's verdict, that a second build with the same
# SOURCE_DATE_EPOCH gives the same bytes, and that the programs it carries
# run from an unpacked copy.
# Usage: check_deb.sh CPACK BUILD_DIR VERSION METAINFO_NAME SOURCE_DIR
set -euo pipefail
cpack=$1
build=$2
version=$3
metainfo=$4
source=$5
export SOURCE_DATE_EPOCH=1765700000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_deb: $*" >&2
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack failed"
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "velloran_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package file name $(basename "$deb")"

# Exactly these files, nothing more (no libraries, headers or test programs).
expected=(
  /usr/bin/velloran
  /usr/bin/velloran-cli
  /usr/share/applications/velloran.desktop
  "/usr/share/metainfo/$metainfo"
  /usr/share/man/man1/velloran.1.gz
  /usr/share/man/man1/velloran-cli.1.gz
  /usr/share/doc/velloran/copyright
  /usr/share/doc/velloran/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/velloran.png")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the expected list"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velloran ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# dpkg-shlibdeps names the packages of the libraries the programs link.
depends=$(field Depends)
names=$(sed -E 's/ \([^)]*\)//g; s/, */\n/g' <<<"$depends")
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  grep -Fqx "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
# Every dependency is a package that exists: the ones the build linked against.
for package in $names; do
  dpkg-query -W "$package" >/dev/null 2>&1 || fail "Depends names $package, which is no package here"
done

# Without Xwayland a Wayland session needs Qt's Wayland plugin.
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)'"

dpkg -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/velloran
# The terms: the main window's terms-of-use text, LICENSE and the copyright
# file's license say the same, line for line.
/usr/bin/python3 - "$source/ui/Unit1.lyt" "$source/LICENSE" "$doc/copyright" <<'PYTHON' ||
import re, sys
layout, license_file, copyright_file = sys.argv[1:]
text = open(layout, encoding="utf-8").read()
memo = text[text.index("object Memo2"):]
strings = memo[memo.index("Lines.Strings = ("):memo.index(")\n")]
shown = [s.replace("''", "'") for s in re.findall(r"^\s*'((?:[^']|'')*)'", strings, re.M)]
terms = open(license_file, encoding="utf-8").read().splitlines()
if terms != shown:
    sys.exit(f"LICENSE is not the terms of use that the program shows: {terms} != {shown}")
paragraphs = open(copyright_file, encoding="utf-8").read().split("\n\n")
if not paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
    sys.exit("the copyright file is not in the machine-readable format")
licence = [p for p in paragraphs if p.startswith("License: ")][-1].splitlines()
body = ["" if line == " ." else line[1:] for line in licence[1:]]
if body != terms:
    sys.exit(f"the copyright file's terms differ from LICENSE: {body}")
PYTHON
  fail "the terms differ"
# Compressed as Debian wants: -9, no name or time in the file.
for gz in "$doc/changelog.gz" "$work"/root/usr/share/man/man1/*.gz; do
  header=$(od -An -tx1 -N10 "$gz" | tr -d ' ')
  [ "${header:6:10}" = 0000000000 ] || fail "$gz carries a name or a time: gzip without -n"
  [ "${header:16:2}" = 02 ] || fail "$gz is not compressed with -9"
done
zcat "$doc/changelog.gz" | head -n1 | grep -Fq "velloran ($version)" ||
  fail "the changelog does not start with version $version"
# The compilers' notes are gone.
for program in velloran velloran-cli; do
  ! readelf -S "$work/root/usr/bin/$program" | grep -Fq .comment ||
    fail "$program keeps its .comment section"
done

# Lintian, pedantic: no error and no warning, and no hardening tag among
# its informational ones but one: velloran-cli calls none of the functions
# that fortification replaces, so lintian may find no fortified call in it.
lintian --pedantic -I --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
sed -i '/running with root privileges/d' "$work/lintian.log"
if grep -Eq '^[EW]: ' "$work/lintian.log" ||
  grep -E '^I: .* hardening-' "$work/lintian.log" |
  grep -vq 'hardening-no-fortify-functions \[usr/bin/velloran-cli\]'; then
  cat "$work/lintian.log"
  fail "lintian finds errors, warnings or unhardened programs"
fi
sed 's/^/lintian: /' "$work/lintian.log"
# The hardening itself: position-independent, relocations read-only and
# bound at start-up, the stack protector, and fortified calls in the window
# program.
for program in velloran velloran-cli; do
  file=$work/root/usr/bin/$program
  readelf -h "$file" | grep -q 'Type: *DYN' || fail "$program is not position-independent"
  readelf -lW "$file" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
  readelf -dW "$file" | grep -Eq 'FLAGS.*\bNOW\b' || fail "$program binds lazily"
done
readelf --dyn-syms -W "$work/root/usr/bin/velloran" >"$work/symbols"
grep -q __stack_chk_fail "$work/symbols" || fail "velloran has no stack protector"
grep -Eq '__[a-z]+_chk\b' "$work/symbols" || fail "velloran has no fortified call"

# The same sources and SOURCE_DATE_EPOCH give the same package, byte for byte.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/again" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "the second cpack failed"
fi
cmp "$deb" "$work/again/$(basename "$deb")" || fail "a second build of the package differs"

# The unpacked programs run.
cli="$work/root/usr/bin/velloran-cli"
[ "$("$cli" --version)" = "velloran-cli $version" ] || fail "velloran-cli --version: $("$cli" --version)"
[ "$("$cli" encode 'a b/c')" = "a+b%2Fc" ] || fail "velloran-cli encode gives $("$cli" encode 'a b/c')"

# The window program shows its main window on a virtual X display. Waiting
# for the window, rather than for time to pass, tells a start from a start-up
# error box that would also keep the process alive. The display comes from
# tests/support/with-xvfb, which runs this script.
[ -n "${DISPLAY:-}" ] || fail "no X display: run under tests/support/with-xvfb"
app=
stop_app() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap stop_app EXIT
unset QT_QPA_PLATFORM
"$work/root/usr/bin/velloran" >"$work/velloran.log" 2>&1 &
app=$!
# xdotool matches names regardless of case, and an error box bears the
# program's file name, so the name is compared again exactly.
main_window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Velloran$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id")" = Velloran ] && return 0
  done
  return 1
}
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || fail "velloran ended: $(cat "$work/velloran.log")"
  main_window_shown && break
  sleep 0.1
done
main_window_shown || fail "the main window did not appear: $(cat "$work/velloran.log")"

echo "check_deb: $(basename "$deb") holds ${#expected[@]} files; Depends: $depends"
