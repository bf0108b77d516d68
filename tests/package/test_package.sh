#!/usr/bin/env bash
# The Debian package made from the build folder BUILD: its files, its fields, lintian
# when installed; then the installed program, unpacked into a temporary root and run
# with a home of its own on a virtual X server: the first-run window makes a shop,
# the next start finds it and goes to the login.
# Usage: test_package.sh BUILD
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/chengyu_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb; made: $(ls "$work/out")"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for file in ./usr/bin/chengyu ./usr/bin/chengyu-newdb ./usr/bin/chengyu-check ./usr/bin/chengyu-copy ./usr/bin/chengyu-help \
            ./usr/share/chengyu/help.chm ./usr/share/applications/chengyu.desktop \
            ./usr/share/icons/hicolor/16x16/apps/chengyu.png ./usr/share/icons/hicolor/48x48/apps/chengyu.png \
            ./usr/share/icons/hicolor/256x256/apps/chengyu.png \
            ./usr/share/man/man1/chengyu.1.gz ./usr/share/man/man1/chengyu-newdb.1.gz \
            ./usr/share/man/man1/chengyu-check.1.gz ./usr/share/man/man1/chengyu-copy.1.gz \
            ./usr/share/man/man1/chengyu-help.1.gz \
            ./usr/share/doc/chengyu/copyright ./usr/share/doc/chengyu/changelog.gz; do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
# Beside an installed program there is no marker: its data is the user's.
! grep -q 'portable' "$work/files" || fail "the package holds the portable marker"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6sql6-sqlite qt6-qpa-plugins fonts-droid-fallback libqt6widgets6 libchm1 libsodium23; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in fonts-noto-cjk libqt6sql6-psql postgresql-client; do
    grep -qE "(^|, )$package( |,|$)" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done
# No maintainer scripts: installing, upgrading and removing touch no shop's data.
dpkg-deb -e "$deb" "$work/control"
[ "$(ls "$work/control" | sort | tr '\n' ' ')" = "control md5sums " ] || fail "control files: $(ls "$work/control")"
grep -q '^Name=澄屿音像制品租赁管理系统$' <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/chengyu.desktop) \
    || fail "the desktop entry's name"

if command -v lintian >/dev/null; then
    report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
fi

# The installed program, in a temporary root, with its own home.
dpkg -x "$deb" "$work/root"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
program="$work/root/usr/bin/chengyu"
database="$XDG_DATA_HOME/chengyu/Data/Data.mdb"

# The id of the visible window titled $1, within 20 s. xdotool's own --sync search fails
# with BadWindow when another window goes away while it looks, so it is asked again.
window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

"$program" >"$work/first.log" 2>&1 &
pids+=($!)
first=$(window 首次使用) || fail "no first-run window: $(cat "$work/first.log")"
[ -n "$first" ] || fail "no first-run window"
xdotool windowfocus --sync "$first"
# The account stays admin; the password twice, then Enter.
xdotool key --delay 50 Tab
xdotool type --delay 30 'Kai-men 88'
xdotool key --delay 50 Tab
xdotool type --delay 30 'Kai-men 88'
xdotool key --delay 50 Return
window 登录 >/dev/null || fail "no login after the first run: $(cat "$work/first.log")"
[ -f "$database" ] || fail "no database at $database"
[ "$(sqlite3 "$database" "select 管理帐号 || '|' || 管理权限 || '|' || substr(管理密码, 1, 10) from 管理员")" \
  = 'admin|管理员|$argon2id$' ] || fail "the first administrator"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# The next start finds the shop: the login, no first-run window.
"$program" >"$work/second.log" 2>&1 &
pids+=($!)
window 登录 >/dev/null || fail "no login on the next start: $(cat "$work/second.log")"
[ -z "$(xdotool search --onlyvisible --name '^首次使用$' 2>/dev/null)" ] || fail "the first-run window again"
echo "package and installed program: ok"
