#!/usr/bin/env bash
# Builds the Debian package from a finished build directory and checks it:
# the files it installs, its control fields and dependencies, and that the
# programs it carries run from an unpacked copy.
# Usage: check_deb.sh CPACK BUILD_DIR VERSION METAINFO_NAME
set -euo pipefail
cpack=$1
build=$2
version=$3
metainfo=$4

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
  /usr/share/man/man1/velloran.1
  /usr/share/man/man1/velloran-cli.1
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

# The unpacked programs run.
dpkg -x "$deb" "$work/root"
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
