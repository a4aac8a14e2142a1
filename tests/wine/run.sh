#!/usr/bin/env bash
# End-to-end tests of the Windows build under Wine, on a virtual display of its own:
#  - hatsol.exe is started in a fresh folder holding JWC_TEMP.TXT (and, where a case needs it, a prepared
#    hatsol.dat) and driven with keys and the mouse as a user would; tools/window_probe.exe reads the texts of its
#    controls and times how fast its dialog answers typed characters;
#  - the main dialog opens at 100 % and at 150 % screen scale (one Wine prefix per scale, LogPixels 96 and 144), laid
#    out for the scale with the preview inside the screen, and at 150 % too Enter writes the same bytes as hatsol-cli;
#  - a run long enough to show the progress window ends by itself or by its Cancel;
#  - a result that cannot be written (JWC_TEMP.TXT read-only, its folder read-only, the file held open by another
#    program through tools/file_lock.exe) shows a message box in Japanese and leaves the file as it was; a settings
#    file that cannot be written does not keep the result from being written;
#  - hatsol-cli.exe gives the same bytes as the native hatsol-cli, and exits 1 with the reason on a locked file;
#  - the package, unpacked into a plain folder and into one with Japanese names and a blank as Jw_cad users keep it,
#    runs through its batch file as Jw_cad runs it;
#  - the Windows-only checkers built from tests/wine/*.cpp pass (layout_fit_check at 150 % as well).
# Every wait is bounded: a program that hangs fails its case and is killed. Screenshots of the dialogs are saved in
# <build>/wine-screenshots/.
#
# Usage: tests/wine/run.sh <win64 build folder> [pattern]
# With a pattern, only the cases whose function name or case name contains it run.
# The native hatsol-cli is taken from $HATSOL_NATIVE_CLI, else build/release/cli/hatsol-cli (built when missing);
# the large drawings come from $HATSOL_GEN_DRAWING, else build/release/bench/gen_drawing (built when missing).
set -uo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <win64 build folder> [pattern]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
only=${2:-}
repo=$(cd "$(dirname "$0")/../.." && pwd)
fixtures=$repo/tests/wine/fixtures
exe=$build/app/win32/hatsol.exe
cli_exe=$build/cli/hatsol-cli.exe
shots=$build/wine-screenshots
main_title='Hatsol－ソリッド→ハッチ線'
spacing_editor_title='間隔 一覧編集'
preview_title='Hatsol — プレビュー'
probe=$build/tests/wine/window_probe.exe
locker=$build/tests/wine/file_lock.exe
# The spacing box of the main dialog, by its name in the control table; window_probe looks its identifier up there.
spacing_box=ComboBox1

work=$(mktemp -d "${TMPDIR:-/tmp}/hatsol-wine.XXXXXX")
# One prefix per screen scale, since Wine takes the scale from the prefix: prefix-96 (100 %) for most cases,
# prefix-144 (150 %) for those that run at that scale too (at_scale).
export WINEPREFIX=$work/prefix-96
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs while the prefix is made, no menu entries written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A Japanese Windows: ANSI code page 932, as the files Jw_cad writes expect. Wine takes the code page from the name
# alone; it maps non-ASCII Unix file names only when the glibc locale exists (scripts/install-deps.sh makes it).
wine_env=(env LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8)

xvfb_pid=""
program_pid=""
passed=0
failed=0

cleanup() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    [ -n "${locker_pid:-}" ] && kill -9 "$locker_pid" 2>/dev/null
    local prefix
    for prefix in "$work"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX=$prefix timeout 20 wineserver -k >/dev/null 2>&1
    done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

pass() {
    echo "PASS $1"
    passed=$((passed + 1))
}

fail() {
    echo "FAIL $1: $2"
    failed=$((failed + 1))
}

die() {
    echo "wine tests: $*" >&2
    echo "$passed passed, $((failed + 1)) failed"
    exit 1
}

# --- Environment -------------------------------------------------------------------------------------------------

start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 10))
    until [ -s "$work/display" ]; do
        [ $SECONDS -ge $deadline ] && die "Xvfb did not start"
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# prepare_prefix <dots per inch>: makes $WINEPREFIX a Japanese Windows whose screen has that scale (LogPixels; 96 is
# 100 %). Japanese glyphs come from the IPA fonts: the dialogs' fonts and the caption font are mapped to them, the way
# Japanese Windows maps them to its own Gothic fonts. Without a window manager Wine draws the window frames itself.
prepare_prefix() {
    timeout 300 "${wine_env[@]}" wineboot -i >/dev/null 2>&1 || die "wineboot failed"
    local reg=$work/setup-$1.reg
    {
        printf '\xff\xfe'
        {
            cat <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"ＭＳ ゴシック"="IPAGothic"
"MS Gothic"="IPAGothic"
"ＭＳ Ｐゴシック"="IPAPGothic"
"MS PGothic"="IPAPGothic"
"MS UI Gothic"="IPAPGothic"
"MS Shell Dlg"="IPAPGothic"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"Tahoma"=hex(7):69,00,70,00,61,00,67,00,70,00,2e,00,74,00,74,00,66,00,2c,00,49,00,50,00,41,00,50,00,47,00,6f,00,74,00,68,00,69,00,63,00,00,00,00,00

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
EOF
            printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$1"
        } | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
    } >"$reg"
    timeout 120 "${wine_env[@]}" wine regedit /S "$reg" >/dev/null 2>&1 || die "regedit failed"
    timeout 60 wineserver -w
}

# Prints the native hatsol-cli's path, building it first when needed.
native_cli() {
    local cli=${HATSOL_NATIVE_CLI:-$repo/build/release/cli/hatsol-cli}
    if [ ! -x "$cli" ]; then
        (cd "$repo" && cmake --preset release && cmake --build --preset release --target hatsol-cli) >&2 || return 1
    fi
    [ -x "$cli" ] || return 1
    echo "$cli"
}

# Prints the native gen_drawing's path, building it first when needed.
native_gen_drawing() {
    local gen=${HATSOL_GEN_DRAWING:-$repo/build/release/bench/gen_drawing}
    if [ ! -x "$gen" ]; then
        (cd "$repo" && cmake --preset release && cmake --build --preset release --target gen_drawing) >&2 || return 1
    fi
    [ -x "$gen" ] || return 1
    echo "$gen"
}

# --- Driving hatsol.exe ------------------------------------------------------------------------------------------

# new_case <name> <fixture> [settings file]: a fresh folder with hatsol.exe, JWC_TEMP.TXT in CP932 with CR LF as
# Jw_cad writes it, and optionally a prepared hatsol.dat (UTF-8 with byte-order mark and CR LF, as the program
# writes it).
new_case() {
    local dir=$work/cases/$1
    mkdir -p "$dir"
    cp "$exe" "$dir/hatsol.exe"
    sed 's/$/\r/' "$fixtures/$2" | iconv -f UTF-8 -t CP932 >"$dir/JWC_TEMP.TXT"
    if [ $# -ge 3 ]; then
        { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$fixtures/$3"; } >"$dir/hatsol.dat"
    fi
    cp "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig"
    echo "$dir"
}

# new_case_from <name> <exchange file>: as new_case, with an exchange file that is already as Jw_cad writes it.
new_case_from() {
    local dir=$work/cases/$1
    mkdir -p "$dir"
    cp "$exe" "$dir/hatsol.exe"
    cp "$2" "$dir/JWC_TEMP.TXT"
    cp "$2" "$dir/JWC_TEMP.orig"
    echo "$dir"
}

start_program() {
    (cd "$1" && exec "${wine_env[@]}" timeout -k 5 120 wine hatsol.exe) >/dev/null 2>&1 &
    program_pid=$!
}

# find_window <exact title> [seconds]: prints the id of the visible window with that title.
find_window() {
    local deadline=$((SECONDS + ${2:-30})) w
    while [ $SECONDS -lt $deadline ]; do
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
                # Let the dialog finish its first paint before keys arrive.
                sleep 0.7
                echo "$w"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

# window_gone <exact title> [seconds]: waits until no visible window has that title.
window_gone() {
    local deadline=$((SECONDS + ${2:-10})) w found
    while :; do
        found=0
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && found=1
        done
        if [ "$found" -eq 0 ]; then
            # Let the owner take the focus back before the next key.
            sleep 0.7
            return 0
        fi
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

# wait_exit [seconds]: waits for the program to end; kills it and fails when it does not.
wait_exit() {
    local deadline=$((SECONDS + ${1:-30}))
    while kill -0 "$program_pid" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            { kill -9 "$program_pid" && wait "$program_pid"; } 2>/dev/null
            program_pid=""
            return 1
        fi
        sleep 0.2
    done
    wait "$program_pid" 2>/dev/null
    program_pid=""
    return 0
}

# Ends a case whose program must still be running: kills it so the next case starts clean. Killing the shell that
# started it leaves the Windows process running (a preview still computing, say), so every process of the prefix is
# ended through the wine server as well.
stop_program() {
    if [ -n "$program_pid" ]; then
        { kill -9 "$program_pid" && wait "$program_pid"; } 2>/dev/null
    fi
    program_pid=""
    timeout 20 "${wine_env[@]}" wineserver -k 2>/dev/null
    timeout 20 "${wine_env[@]}" wineserver -w 2>/dev/null
}

# Keys go through the X server's input focus, as a keyboard's would, to the window given first. (Events sent to a
# window directly reach Wine twice when a dialog closes on the first.)
focus() {
    local deadline=$((SECONDS + 5))
    while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$1" ]; do
        [ $SECONDS -ge $deadline ] && return 1
        xdotool windowfocus "$1" 2>/dev/null
        sleep 0.2
    done
}

keys() {
    focus "$1"
    xdotool key --delay 80 "${@:2}"
    sleep 0.5
}

type_text() {
    focus "$1"
    xdotool type --delay 80 "$2"
    sleep 0.5
}

# window_field <id> X|Y|WIDTH|HEIGHT
window_field() {
    xdotool getwindowgeometry --shell "$1" | sed -n "s/^$2=//p"
}

# screenshot <id> <name>: the window as it stands on the virtual display.
screenshot() {
    local x y w h
    x=$(window_field "$1" X) y=$(window_field "$1" Y) w=$(window_field "$1" WIDTH) h=$(window_field "$1" HEIGHT)
    mkdir -p "$shots"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$2.png" 2>/dev/null
}

# screenshot_screen <name>: the whole virtual display, for windows seen together.
screenshot_screen() {
    mkdir -p "$shots"
    import -window root "$shots/$1.png" 2>/dev/null
}

# The texts of the visible message box's static controls (the icon's is empty), one per line.
message_box_text() {
    timeout 30 "${wine_env[@]}" wine "$probe" texts '#32770' 2>/dev/null | tr -d '\r' | sed -n 's/^Static\t\(..*\)/\1/p'
}

# lock_file <folder> <file> <log>: starts tools/file_lock.exe on the file for at most 90 s and waits until it holds
# the file; its pid is left in locker_pid.
locker_pid=""
lock_file() {
    (cd "$1" && exec "${wine_env[@]}" timeout -k 5 90 wine "$locker" "$2" 90) >"$3" 2>&1 &
    locker_pid=$!
    local deadline=$((SECONDS + 30))
    until grep -q locked "$3" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$locker_pid" 2>/dev/null; then
            unlock_file
            return 1
        fi
        sleep 0.2
    done
}

unlock_file() {
    [ -n "$locker_pid" ] && { kill "$locker_pid" && wait "$locker_pid"; } 2>/dev/null
    locker_pid=""
}

# Pixels of exactly the message red in a screenshot.
red_pixels() {
    convert "$1" -fill black +opaque 'rgb(255,0,0)' -fill white -opaque 'rgb(255,0,0)' -colorspace gray \
        -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}

# Clicks the close button that Wine draws at the right end of the caption.
click_close_button() {
    local x y w
    x=$(window_field "$1" X) y=$(window_field "$1" Y) w=$(window_field "$1" WIDTH)
    xdotool mousemove "$((x + w - 12))" "$((y + 11))" click 1
    sleep 0.5
}

# Clicks the middle of a window.
click_middle() {
    local x y w h
    x=$(window_field "$1" X) y=$(window_field "$1" Y) w=$(window_field "$1" WIDTH) h=$(window_field "$1" HEIGHT)
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
    sleep 0.5
}

# Line n (1-based) of a CR LF file, without its line break and without the byte-order mark of line 1.
dat_line() {
    sed -n "$2{s/\r\$//;s/^\xef\xbb\xbf//;p}" "$1"
}

# The text of the preview window's status line, read through its own window.
preview_status() {
    timeout 30 "${wine_env[@]}" wine "$probe" texts HatsolPreview 2>/dev/null | tr -d '\r' | sed -n 's/^Static\t//p'
}

# wait_status <grep pattern> [seconds]: waits until the preview has no computation running and its status line
# matches; prints the status line in either case.
wait_status() {
    local deadline=$((SECONDS + ${2:-30})) status=""
    while [ $SECONDS -lt $deadline ]; do
        status=$(preview_status)
        if [[ $status != *計算中* ]] && grep -q -- "$1" <<<"$status"; then
            echo "$status"
            return 0
        fi
        sleep 0.5
    done
    echo "$status"
    return 1
}

# The number of hatch pieces a status line names.
piece_count() {
    sed -n 's/.*ハッチ線 \([0-9,]*\) 本.*/\1/p' <<<"$1"
}

# --- Cases -------------------------------------------------------------------------------------------------------

# The settings file as the program must write it: byte-order mark, 18 lines, each ended by CR LF.
check_settings_form() {
    local file=$1
    [ -f "$file" ] || { echo "no settings file written"; return 1; }
    [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || { echo "no UTF-8 byte-order mark"; return 1; }
    [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || { echo "last line not ended by CR LF"; return 1; }
    local lines crlf
    lines=$(tr -cd '\n' <"$file" | wc -c)
    crlf=$(grep -c $'\r$' "$file")
    [ "$lines" -eq 18 ] || { echo "$lines lines instead of 18"; return 1; }
    [ "$crlf" -eq 18 ] || { echo "only $crlf lines end with CR LF"; return 1; }
}

# Enter with prepared settings: the result equals hatsol-cli's for the same file and values, the window stood where
# the settings file put it, and the positions and the row of line groups go back into the settings file. At another
# screen scale (the name's suffix says which) the dialog is laid out anew, and every byte stays the same.
case_enter_matches_cli() {
    local name=enter-matches-cli${1:-} dir id
    dir=$(new_case "$name" solids.txt prepared.dat)
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    screenshot "$id" "main-dialog-prepared${1:-}"
    local x y
    x=$(window_field "$id" X) y=$(window_field "$id" Y)
    keys "$id" Return
    wait_exit 60 || { fail "$name" "program did not end after Enter"; return; }
    "$native" "${cli_prepared_args[@]}" "$fixtures_cp932/solids.txt" -o "$work/expected-prepared.txt" \
        >/dev/null 2>&1 || { fail "$name" "native hatsol-cli failed"; return; }
    if ! cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-prepared.txt"; then
        fail "$name" "result differs from hatsol-cli ($(cmp "$dir/JWC_TEMP.TXT" "$work/expected-prepared.txt" 2>&1))"
        return
    fi
    [ "$x,$y" = "120,80" ] || { fail "$name" "window at $x,$y instead of the stored 120,80"; return; }
    local form
    form=$(check_settings_form "$dir/hatsol.dat") || { fail "$name" "$form"; return; }
    local got
    got="$(dat_line "$dir/hatsol.dat" 1),$(dat_line "$dir/hatsol.dat" 2),$(dat_line "$dir/hatsol.dat" 3),$(dat_line "$dir/hatsol.dat" 4)"
    [ "$got" = "120,80,300,200" ] || { fail "$name" "saved positions $got instead of 120,80,300,200"; return; }
    got="$(dat_line "$dir/hatsol.dat" 15),$(dat_line "$dir/hatsol.dat" 16),$(dat_line "$dir/hatsol.dat" 17),$(dat_line "$dir/hatsol.dat" 18)"
    [ "$got" = "2,0.4,1,1" ] || { fail "$name" "saved lines, gap, cross, outline $got instead of 2,0.4,1,1"; return; }
    pass "$name"
}

# The main dialog at the prefix's screen scale (dots per inch): the window is the 96-DPI design's client area scaled,
# plus the frame, and its screenshot is main-dialog-<dpi>.png. The preview opens inside the 1024 x 768 screen, and at
# 100 % beside the dialog, whose first place leaves 451 pixels on its right. Esc in the preview and in the dialog
# then leaves JWC_TEMP.TXT as it was.
case_main_dialog_at_scale() {
    local dpi=$1 name=main-dialog-at-$1-dpi dir id preview
    dir=$(new_case "$name" solids.txt)
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    screenshot "$id" "main-dialog-$dpi"
    local x y w h client_w client_h
    x=$(window_field "$id" X) y=$(window_field "$id" Y) w=$(window_field "$id" WIDTH) h=$(window_field "$id" HEIGHT)
    # The main dialog's client area in the control table is 517 x 286 pixels at 96 DPI.
    client_w=$(((517 * dpi + 48) / 96)) client_h=$(((286 * dpi + 48) / 96))
    if [ $((w - client_w)) -lt 0 ] || [ $((w - client_w)) -gt 16 ] || [ $((h - client_h)) -lt 0 ] ||
        [ $((h - client_h)) -gt 64 ]; then
        stop_program
        fail "$name" "window ${w}x$h for a client area of ${client_w}x$client_h"
        return
    fi
    keys "$id" alt+p
    preview=$(find_window "$preview_title" 15) || { stop_program; fail "$name" "Alt+P opened no preview"; return; }
    wait_status 'ハッチ線 [1-9]' >/dev/null || { stop_program; fail "$name" "the preview showed no hatch"; return; }
    screenshot_screen "preview-beside-dialog-$dpi"
    local px py pw ph screen_w screen_h
    px=$(window_field "$preview" X) py=$(window_field "$preview" Y)
    pw=$(window_field "$preview" WIDTH) ph=$(window_field "$preview" HEIGHT)
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    if [ "$px" -lt 0 ] || [ "$py" -lt 0 ] || [ $((px + pw)) -gt "$screen_w" ] || [ $((py + ph)) -gt "$screen_h" ]; then
        stop_program
        fail "$name" "preview at $px,$py size ${pw}x$ph on a ${screen_w}x$screen_h screen"
        return
    fi
    if [ "$dpi" -eq 96 ] && [ "$px" -lt $((x + w)) ] && [ "$x" -lt $((px + pw)) ] && [ "$py" -lt $((y + h)) ] &&
        [ "$y" -lt $((py + ph)) ]; then
        stop_program
        fail "$name" "preview at $px,$py size ${pw}x$ph covers the dialog at $x,$y size ${w}x$h"
        return
    fi
    keys "$preview" Escape
    window_gone "$preview_title" || { stop_program; fail "$name" "Esc did not close the preview"; return; }
    keys "$id" Escape
    wait_exit 30 || { fail "$name" "program did not end on Esc"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { fail "$name" "JWC_TEMP.TXT changed"; return; }
    pass "$name (dialog ${w}x$h, preview ${pw}x$ph at $px,$py)"
}

# Esc and the close button leave JWC_TEMP.TXT as Jw_cad wrote it and write no settings: no file where there was
# none, and a prepared file byte for byte unchanged.
case_cancel() {
    local name=$1 how=$2 dat=${3:-} dir id
    if [ -n "$dat" ]; then dir=$(new_case "$name" solids.txt "$dat"); else dir=$(new_case "$name" solids.txt); fi
    [ -f "$dir/hatsol.dat" ] && cp "$dir/hatsol.dat" "$dir/hatsol.dat.orig"
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    case $how in
        escape) keys "$id" Escape ;;
        close-button) click_close_button "$id" ;;
    esac
    wait_exit 30 || { fail "$name" "program did not end"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { fail "$name" "JWC_TEMP.TXT changed"; return; }
    if [ -n "$dat" ]; then
        cmp -s "$dir/hatsol.dat" "$dir/hatsol.dat.orig" || { fail "$name" "settings file changed"; return; }
    elif [ -e "$dir/hatsol.dat" ]; then
        fail "$name" "a settings file was written"
        return
    fi
    local leftovers
    leftovers=$(find "$dir" -mindepth 1 -not -name hatsol.exe -not -name JWC_TEMP.TXT -not -name JWC_TEMP.orig \
        -not -name hatsol.dat -not -name hatsol.dat.orig | head -n 3)
    [ -z "$leftovers" ] || { fail "$name" "files left behind: $leftovers"; return; }
    pass "$name"
}

# A stored position outside every screen (a monitor that is gone) brings the dialog back onto the screen, where the
# user can reach it; cancelling keeps the settings file as it was.
case_offscreen_position() {
    local name=offscreen-position-pulled-back dir id
    dir=$(new_case "$name" solids.txt offscreen.dat)
    cp "$dir/hatsol.dat" "$dir/hatsol.dat.orig"
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    local x y w h screen_w screen_h
    x=$(window_field "$id" X) y=$(window_field "$id" Y) w=$(window_field "$id" WIDTH) h=$(window_field "$id" HEIGHT)
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    keys "$id" Escape
    wait_exit 30 || { fail "$name" "program did not end"; return; }
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] || [ $((y + h)) -gt "$screen_h" ]; then
        fail "$name" "window at $x,$y size ${w}x$h on a ${screen_w}x$screen_h screen"
        return
    fi
    cmp -s "$dir/hatsol.dat" "$dir/hatsol.dat.orig" || { fail "$name" "settings file changed"; return; }
    pass "$name"
}

# A typed spacing and a value added in the list editor: the confirmed run writes both into the settings file, and
# the result equals hatsol-cli's for that spacing and the default values. Enter in the editor's input line is OK at
# once, without adding the typed text.
case_confirmed_run_writes_settings() {
    local name=confirmed-run-writes-settings dir id editor
    dir=$(new_case "$name" solids.txt)
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    screenshot "$id" main-dialog
    # From the spacing box to its Edit button.
    keys "$id" Tab space
    editor=$(find_window "$spacing_editor_title" 15) || { stop_program; fail "$name" "list editor did not open"; return; }
    type_text "$editor" "7.5"
    keys "$editor" alt+a
    screenshot "$editor" list-editor
    keys "$editor" alt+y
    window_gone "$spacing_editor_title" || { stop_program; fail "$name" "list editor did not close on Alt+Y"; return; }
    # The focus is back on the Edit button.
    keys "$id" space
    editor=$(find_window "$spacing_editor_title" 15) ||
        { stop_program; fail "$name" "list editor did not open again"; return; }
    local editor_x editor_y
    editor_x=$(window_field "$editor" X) editor_y=$(window_field "$editor" Y)
    type_text "$editor" "8"
    keys "$editor" Return
    window_gone "$spacing_editor_title" || { stop_program; fail "$name" "list editor did not close on Enter"; return; }
    # Back to the spacing box, replace its text, confirm.
    keys "$id" shift+Tab Home shift+End
    type_text "$id" "3.5"
    keys "$id" Return
    wait_exit 60 || { fail "$name" "program did not end after Enter"; return; }
    local form
    form=$(check_settings_form "$dir/hatsol.dat") || { fail "$name" "$form"; return; }
    local history spacing positions
    history=$(dat_line "$dir/hatsol.dat" 5)
    spacing=$(dat_line "$dir/hatsol.dat" 8)
    positions="$(dat_line "$dir/hatsol.dat" 3),$(dat_line "$dir/hatsol.dat" 4)"
    [ "$history" = "0.3,0.5,1,1.5,2,2.5,3,4,5,10,7.5" ] || { fail "$name" "spacing history is '$history'"; return; }
    [ "$spacing" = "3.5" ] || { fail "$name" "saved spacing is '$spacing'"; return; }
    [ "$positions" = "$editor_x,$editor_y" ] ||
        { fail "$name" "saved list editor position $positions, window stood at $editor_x,$editor_y"; return; }
    "$native" "${cli_default_args[@]}" --spacing 3.5 "$fixtures_cp932/solids.txt" -o "$work/expected-typed.txt" \
        >/dev/null 2>&1 || { fail "$name" "native hatsol-cli failed"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-typed.txt" || { fail "$name" "result differs from hatsol-cli"; return; }
    pass "$name"
}

# The row of line groups by keyboard alone: each caption's letter reaches its control, choosing 2線 enables the gap
# box, the letters of the check boxes tick them, the result equals hatsol-cli's for the same values, and the row goes
# into lines 15 to 18 of the settings file.
case_group_row_by_keyboard() {
    local name=group-row-by-keyboard dir id
    dir=$(new_case "$name" solids.txt)
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    keys "$id" alt+l Down
    keys "$id" alt+g Home shift+End
    type_text "$id" "0.3"
    keys "$id" alt+c alt+o
    screenshot "$id" main-dialog-group-row
    keys "$id" Return
    wait_exit 60 || { fail "$name" "program did not end after Enter"; return; }
    local form row
    form=$(check_settings_form "$dir/hatsol.dat") || { fail "$name" "$form"; return; }
    row="$(dat_line "$dir/hatsol.dat" 15),$(dat_line "$dir/hatsol.dat" 16),$(dat_line "$dir/hatsol.dat" 17),$(dat_line "$dir/hatsol.dat" 18)"
    [ "$row" = "2,0.3,1,1" ] || { fail "$name" "saved lines, gap, cross, outline $row instead of 2,0.3,1,1"; return; }
    "$native" "${cli_default_args[@]}" --lines 2 --gap 0.3 --cross --outline "$fixtures_cp932/solids.txt" \
        -o "$work/expected-group-row.txt" >/dev/null 2>&1 || { fail "$name" "native hatsol-cli failed"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-group-row.txt" || { fail "$name" "result differs from hatsol-cli"; return; }
    pass "$name"
}

# Cancelling the list editor (Esc) keeps the history; the confirmed run then saves the default history.
case_list_editor_cancel() {
    local name=list-editor-cancel-keeps-history dir id editor
    dir=$(new_case "$name" solids.txt)
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    keys "$id" Tab space
    editor=$(find_window "$spacing_editor_title" 15) || { stop_program; fail "$name" "list editor did not open"; return; }
    type_text "$editor" "9"
    keys "$editor" alt+a
    keys "$editor" Escape
    window_gone "$spacing_editor_title" || { stop_program; fail "$name" "list editor did not close on Esc"; return; }
    keys "$id" shift+Tab Return
    wait_exit 60 || { fail "$name" "program did not end after Enter"; return; }
    local history
    history=$(dat_line "$dir/hatsol.dat" 5)
    [ "$history" = "0.3,0.5,1,1.5,2,2.5,3,4,5,10" ] || { fail "$name" "spacing history is '$history'"; return; }
    pass "$name"
}

# A drawing without solids, or with a selected block reference: OK shows a red message and keeps the dialog open
# with the focus on Cancel; Enter then cancels, and nothing is written.
case_red_message() {
    local name=$1 fixture=$2 dir id before after
    dir=$(new_case "$name" "$fixture")
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    screenshot "$id" "$name-before"
    keys "$id" Return
    sleep 1
    kill -0 "$program_pid" 2>/dev/null || { fail "$name" "the dialog closed"; return; }
    window_gone "$main_title" 0 && { stop_program; fail "$name" "the dialog closed"; return; }
    screenshot "$id" "$name"
    before=$(red_pixels "$shots/$name-before.png")
    after=$(red_pixels "$shots/$name.png")
    if [ "${before:-1}" -ne 0 ] || [ "${after:-0}" -lt 30 ]; then
        stop_program
        fail "$name" "red pixels before/after OK: $before/$after"
        return
    fi
    keys "$id" Return
    wait_exit 30 || { fail "$name" "Enter on the focused Cancel did not end the program"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { fail "$name" "JWC_TEMP.TXT changed"; return; }
    [ ! -e "$dir/hatsol.dat" ] || { fail "$name" "a settings file was written"; return; }
    pass "$name"
}

# The preview on the sample drawing: Alt+P opens it beside the dialog with the hatch of the dialog's values, a typed
# spacing changes its piece count, a spacing that OK rejects shows a red message instead, Esc closes only the
# preview, and OK afterwards writes what hatsol-cli writes; the settings file keeps its 14 lines.
case_preview() {
    local name=preview dir id preview status before after
    dir=$work/cases/$name
    mkdir -p "$dir"
    cp "$exe" "$dir/hatsol.exe"
    cp "$repo/examples/sample_plan.txt" "$dir/JWC_TEMP.TXT"
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    keys "$id" alt+p
    preview=$(find_window "$preview_title" 15) || { stop_program; fail "$name" "Alt+P opened no preview"; return; }
    status=$(wait_status '^ソリッド 27　ハッチ線 [1-9][0-9,]* 本　間隔 1　角度 0°$') ||
        { stop_program; fail "$name" "status line '$status'"; return; }
    before=$(piece_count "$status")
    screenshot "$preview" preview
    screenshot_screen preview-beside-dialog
    # The focus stays in the dialog, on the preview button; Tab goes round to the spacing box.
    keys "$id" Tab Home shift+End
    type_text "$id" "0"
    sleep 1
    status=$(preview_status)
    screenshot "$preview" preview-rejected
    local red
    red=$(red_pixels "$shots/preview-rejected.png")
    if [ -n "$status" ] || [ "${red:-0}" -lt 30 ]; then
        stop_program
        fail "$name" "a rejected spacing left status '$status' and $red red pixels"
        return
    fi
    keys "$id" Home shift+End
    type_text "$id" "2.5"
    status=$(wait_status '間隔 2.5　') || { stop_program; fail "$name" "status after typing 2.5: '$status'"; return; }
    after=$(piece_count "$status")
    [ -n "$after" ] && [ "$after" != "$before" ] ||
        { stop_program; fail "$name" "piece count $before before and $after after a new spacing"; return; }
    # A click activates the preview, as it does for a user; a click without a drag leaves the view as it is.
    click_middle "$preview"
    keys "$preview" Escape
    window_gone "$preview_title" || { stop_program; fail "$name" "Esc did not close the preview"; return; }
    kill -0 "$program_pid" 2>/dev/null || { fail "$name" "Esc in the preview ended the program"; return; }
    keys "$id" Return
    wait_exit 60 || { fail "$name" "program did not end after Enter"; return; }
    "$native" --spacing 2.5 "$repo/examples/sample_plan.txt" -o "$work/expected-preview.txt" >/dev/null 2>&1 ||
        { fail "$name" "native hatsol-cli failed"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-preview.txt" || { fail "$name" "result differs from hatsol-cli"; return; }
    local form
    form=$(check_settings_form "$dir/hatsol.dat") || { fail "$name" "$form"; return; }
    pass "$name ($before pieces, $after at spacing 2.5)"
}

# 5,000 solids at a spacing that gives far more than two million pieces: while the preview computes, each character
# typed into the spacing box shows there within 0.2 s; the preview ends with the pieces up to its limit and says so;
# Cancel then leaves JWC_TEMP.TXT as it was.
case_preview_heavy() {
    local name=preview-heavy dir id preview status answer
    dir=$work/cases/$name
    mkdir -p "$dir"
    cp "$exe" "$dir/hatsol.exe"
    # 5,000 slender ring sectors (flatness 0.2, half of them tilted), 800 units across and laid over one another on a
    # 50 × 50 patch: far more of them lie along each line than a worker holds the shapes of, so their outlines are made
    # again for every line that needs the inside test, and the preview is still computing when the keys arrive.
    awk 'BEGIN {
        print "hq"; print "lg0"; print "ly0"; print "lc2"; print "lt1"; print "lw0"
        for (row = 0; row < 50; row++) for (col = 0; col < 100; col++) {
            printf "so %g %d 400 0.2 %d 0 5.5 200\n", col * 0.5, row, (row + col) % 2
        }
    }' | sed 's/$/\r/' >"$dir/JWC_TEMP.TXT"
    cp "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig"
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    keys "$id" Home shift+End
    type_text "$id" "0.01"
    keys "$id" alt+p
    preview=$(find_window "$preview_title" 15) || { stop_program; fail "$name" "Alt+P opened no preview"; return; }
    status=$(preview_status)
    [[ $status == *計算中* ]] || { stop_program; fail "$name" "nothing was computing to type against ('$status')"; return; }
    local answered
    answer=$(timeout 120 "${wine_env[@]}" wine "$probe" respond '#32770' "$spacing_box" 55 2>&1)
    answered=$?
    answer=$(tr -d '\r' <<<"$answer")
    if [ "$answered" -ne 0 ]; then
        stop_program
        fail "$name" "the dialog answered late or not at all: $(tr '\n' ' ' <<<"$answer")"
        return
    fi
    local computing_wait painting_wait
    computing_wait=$(sed -n 's/^longest //p' <<<"$answer")
    status=$(wait_status '^ソリッド 5,000　ハッチ線 2,000,000 本　間隔 0.0155　角度 0°　（線が多すぎるため途中まで）$' 100) ||
        { stop_program; fail "$name" "status line '$status'"; return; }
    screenshot "$preview" preview-5000
    # Zooming in and out makes the preview paint its two million pieces again and again; keys still come through.
    local x y w h
    x=$(window_field "$preview" X) y=$(window_field "$preview" Y) w=$(window_field "$preview" WIDTH)
    h=$(window_field "$preview" HEIGHT)
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))"
    (
        sleep 1
        for wheel in 4 4 4 4 4 4 4 4 5 5 5 5 5 5 5 5 4 4 4 4 5 5 5 5; do
            xdotool click "$wheel"
            sleep 0.15
        done
    ) &
    local wheeling=$!
    answer=$(timeout 120 "${wine_env[@]}" wine "$probe" respond '#32770' "$spacing_box" 11111111 2>&1)
    answered=$?
    wait "$wheeling"
    answer=$(tr -d '\r' <<<"$answer")
    if [ "$answered" -ne 0 ]; then
        stop_program
        fail "$name" "while the preview painted, the dialog answered late: $(tr '\n' ' ' <<<"$answer")"
        return
    fi
    painting_wait=$(sed -n 's/^longest //p' <<<"$answer")
    keys "$id" Escape
    wait_exit 30 || { fail "$name" "program did not end on Esc"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { fail "$name" "JWC_TEMP.TXT changed"; return; }
    pass "$name (longest wait for a key $computing_wait while computing, $painting_wait while painting)"
}

# The id of the visible window titled like the program that is not the main dialog given: the progress window, which
# carries the application's title too. Waits at most the given seconds.
find_progress_window() {
    local main=$1 deadline=$((SECONDS + $2)) w
    while [ $SECONDS -lt $deadline ]; do
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            if [ "$w" != "$main" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$main_title" ]; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# A run of several seconds: after OK the dialog goes, the progress window comes (topmost, centred over where the
# dialog stood, the bar moving), and Esc in it stops the run. JWC_TEMP.TXT stays byte for byte as Jw_cad wrote it,
# nothing is left beside it, and the settings typed in the dialog are saved as after any OK.
case_progress_cancel() {
    local name=progress-window-cancel dir id progress
    dir=$(new_case_from "$name" "$work/large.txt")
    start_program "$dir"
    id=$(find_window "$main_title" 60) || { stop_program; fail "$name" "main dialog did not appear"; return; }
    local dialog_cx dialog_cy
    dialog_cx=$(($(window_field "$id" X) + $(window_field "$id" WIDTH) / 2))
    dialog_cy=$(($(window_field "$id" Y) + $(window_field "$id" HEIGHT) / 2))
    keys "$id" Home shift+End
    # Fine enough that the run lasts well past the picture below on two cores.
    type_text "$id" "0.03"
    keys "$id" Return
    progress=$(find_progress_window "$id" 30) || { stop_program; fail "$name" "no progress window appeared"; return; }
    window_gone "$main_title" 0 && { stop_program; fail "$name" "progress window went away at once"; return; }
    # Let the bar move before the picture.
    sleep 2
    screenshot "$progress" progress-window
    local x y w h
    x=$(window_field "$progress" X) y=$(window_field "$progress" Y)
    w=$(window_field "$progress" WIDTH) h=$(window_field "$progress" HEIGHT)
    if [ $((x + w / 2 - dialog_cx)) -gt 2 ] || [ $((dialog_cx - x - w / 2)) -gt 2 ] ||
        [ $((y + h / 2 - dialog_cy)) -gt 2 ] || [ $((dialog_cy - y - h / 2)) -gt 2 ]; then
        stop_program
        fail "$name" "progress window centred at $((x + w / 2)),$((y + h / 2)), the dialog was at $dialog_cx,$dialog_cy"
        return
    fi
    if xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$id"; then
        stop_program
        fail "$name" "the main dialog is still shown during the run"
        return
    fi
    focus "$progress"
    local stopped_at gone_at
    stopped_at=$(date +%s%N)
    xdotool key Escape
    window_gone "$main_title" 30 || { stop_program; fail "$name" "progress window stayed after Esc"; return; }
    # window_gone waits 0.7 s after the window has gone.
    gone_at=$(($(date +%s%N) - 700000000))
    wait_exit 30 || { fail "$name" "program did not end after Esc in the progress window"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { fail "$name" "JWC_TEMP.TXT changed"; return; }
    local spacing
    spacing=$(dat_line "$dir/hatsol.dat" 8)
    [ "$spacing" = "0.03" ] || { fail "$name" "saved spacing is '$spacing'"; return; }
    local leftovers
    leftovers=$(find "$dir" -mindepth 1 -not -name hatsol.exe -not -name JWC_TEMP.TXT -not -name JWC_TEMP.orig \
        -not -name hatsol.dat | head -n 3)
    [ -z "$leftovers" ] || { fail "$name" "files left behind: $leftovers"; return; }
    pass "$name (window gone about $(((gone_at - stopped_at) / 1000000)) ms after Esc)"
}

# A run of a second or two: the progress window shows and goes away by itself, and the result equals hatsol-cli's
# for the same values. The spacing is fine enough that the window, shown 0.3 s into the run, stays long enough to be
# found (the result is about 160 MB).
case_progress_completes() {
    local name=progress-window-completes dir id progress
    dir=$(new_case_from "$name" "$work/medium.txt")
    start_program "$dir"
    id=$(find_window "$main_title" 60) || { stop_program; fail "$name" "main dialog did not appear"; return; }
    keys "$id" Home shift+End
    type_text "$id" "0.05"
    # Without the pause that keys makes: the window must be caught while the run lasts.
    focus "$id"
    xdotool key Return
    progress=$(find_progress_window "$id" 30) || { stop_program; fail "$name" "no progress window appeared"; return; }
    screenshot "$progress" progress-window-completing
    wait_exit 120 || { fail "$name" "program did not end by itself"; return; }
    "$native" --spacing 0.05 "$work/medium.txt" -o "$work/expected-medium.txt" >/dev/null 2>&1 ||
        { fail "$name" "native hatsol-cli failed"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-medium.txt" ||
        { fail "$name" "result differs from hatsol-cli ($(cmp "$dir/JWC_TEMP.TXT" "$work/expected-medium.txt" 2>&1))"; return; }
    pass "$name"
}

# A spacing so fine for the drawing that the hatch cannot be made: OK keeps the dialog open with a red message and
# the focus in the spacing box, where the next keys replace the spacing; the run with it then writes the result.
case_too_many_lines() {
    local name=too-many-lines-red-message dir id before after
    dir=$(new_case "$name" huge_triangle.txt)
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    screenshot "$id" "$name-before"
    keys "$id" Home shift+End
    type_text "$id" "0.01"
    keys "$id" Return
    sleep 1
    kill -0 "$program_pid" 2>/dev/null || { fail "$name" "the dialog closed"; return; }
    screenshot "$id" "$name"
    before=$(red_pixels "$shots/$name-before.png")
    after=$(red_pixels "$shots/$name.png")
    if [ "${before:-1}" -ne 0 ] || [ "${after:-0}" -lt 30 ]; then
        stop_program
        fail "$name" "red pixels before/after OK: $before/$after"
        return
    fi
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { stop_program; fail "$name" "JWC_TEMP.TXT changed"; return; }
    [ ! -e "$dir/hatsol.dat" ] || { stop_program; fail "$name" "a settings file was written"; return; }
    # The focus is in the spacing box: select its text and type over it.
    keys "$id" Home shift+End
    type_text "$id" "100"
    keys "$id" Return
    wait_exit 60 || { fail "$name" "program did not end after a wider spacing"; return; }
    "$native" --spacing 100 "$fixtures_cp932/huge_triangle.txt" -o "$work/expected-huge.txt" >/dev/null 2>&1 ||
        { fail "$name" "native hatsol-cli failed"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-huge.txt" || { fail "$name" "result differs from hatsol-cli"; return; }
    pass "$name"
}

# OK when the result cannot be written: a message box with the application's title says so in Japanese, with the
# reason; Enter dismisses it and the program ends. JWC_TEMP.TXT stays byte for byte as Jw_cad wrote it, no
# temporary file is left, and the typed values are remembered wherever the folder takes the settings file.
#   read-only-file: chmod 444, which Wine shows as FILE_ATTRIBUTE_READONLY.
#   read-only-folder: the case's folder mounted read-only in a mount namespace of its own, so that creating a file
#     there fails as on write-protected media (Wine runs as root here, and root ignores a folder's mode bits). The
#     wineserver must start inside the namespace, as it is the one that opens files.
#   locked: tools/file_lock.exe holds JWC_TEMP.TXT open without sharing, from after the dialog has read it.
case_write_error() {
    local name=$1 how=$2 reason=$3 dir id box
    dir=$(new_case "$name" solids.txt)
    case $how in
        read-only-file)
            chmod 444 "$dir/JWC_TEMP.TXT"
            start_program "$dir"
            ;;
        read-only-folder)
            if ! unshare -m true 2>/dev/null; then
                echo "SKIP $name: no mount namespace can be made here"
                return
            fi
            timeout 20 wineserver -k 2>/dev/null
            timeout 20 wineserver -w 2>/dev/null
            (cd "$dir" && exec unshare -m sh -c \
                'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" && shift && exec "$@"' \
                sh "$dir" "${wine_env[@]}" timeout -k 5 120 wine hatsol.exe) >/dev/null 2>&1 &
            program_pid=$!
            ;;
        locked)
            start_program "$dir"
            ;;
    esac
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    if [ "$how" = locked ]; then
        lock_file "$dir" JWC_TEMP.TXT "$work/$name-lock.log" ||
            { stop_program; fail "$name" "file_lock.exe did not take the file: $(tr -d '\r' <"$work/$name-lock.log")"; return; }
    fi
    keys "$id" Home shift+End
    type_text "$id" "2.5"
    keys "$id" Return
    box=$(find_progress_window "$id" 30) || { unlock_file; stop_program; fail "$name" "no message box appeared"; return; }
    local text expected="結果を書き込めませんでした（${reason}）。図面は変更されていません。"
    text=$(message_box_text)
    screenshot "$box" "$name"
    if [ "$text" != "$expected" ]; then
        unlock_file
        stop_program
        fail "$name" "the message box says '$text'"
        return
    fi
    keys "$box" Return
    wait_exit 30 || { unlock_file; fail "$name" "program did not end after the message box"; return; }
    unlock_file
    [ "$how" = read-only-folder ] && timeout 20 wineserver -w 2>/dev/null
    cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || { fail "$name" "JWC_TEMP.TXT changed"; return; }
    local leftovers
    leftovers=$(find "$dir" -mindepth 1 -not -name hatsol.exe -not -name JWC_TEMP.TXT -not -name JWC_TEMP.orig \
        -not -name hatsol.dat | head -n 3)
    [ -z "$leftovers" ] || { fail "$name" "files left behind: $leftovers"; return; }
    if [ "$how" = read-only-folder ]; then
        [ ! -e "$dir/hatsol.dat" ] || { fail "$name" "a settings file was written into the read-only folder"; return; }
    else
        local spacing
        spacing=$(dat_line "$dir/hatsol.dat" 8)
        [ "$spacing" = "2.5" ] || { fail "$name" "saved spacing is '$spacing'"; return; }
    fi
    pass "$name"
}

# A settings file that cannot be written (a folder has its name) costs only the remembered values: Enter writes
# the result as usual and the program ends without a message box.
case_settings_unwritable() {
    local name=settings-unwritable-result-written dir id
    dir=$(new_case "$name" solids.txt)
    mkdir "$dir/hatsol.dat"
    start_program "$dir"
    id=$(find_window "$main_title") || { stop_program; fail "$name" "main dialog did not appear"; return; }
    keys "$id" Return
    wait_exit 60 || { fail "$name" "program did not end after Enter (a message box?)"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-defaults.txt" ||
        { fail "$name" "the result differs from hatsol-cli's with the default values"; return; }
    [ -d "$dir/hatsol.dat" ] || { fail "$name" "the folder in the settings file's place is gone"; return; }
    pass "$name"
}

# hatsol-cli.exe with a result file that another program holds open: exit 1 with the reason, the file unchanged and
# no temporary file beside it.
case_cli_locked() {
    local name=cli-locked-result dir rc
    if [ ! -f "$cli_exe" ]; then
        fail "$name" "no $cli_exe"
        return
    fi
    dir=$work/cases/$name
    mkdir -p "$dir"
    cp "$fixtures_cp932/solids.txt" "$dir/in.txt"
    cp "$fixtures_cp932/no_solids.txt" "$dir/out.txt"
    cp "$dir/out.txt" "$work/$name-out.orig"
    lock_file "$dir" out.txt "$work/$name-lock.log" ||
        { fail "$name" "file_lock.exe did not take the file: $(tr -d '\r' <"$work/$name-lock.log")"; return; }
    (cd "$dir" && exec timeout -k 5 120 "${wine_env[@]}" wine "$cli_exe" --quiet in.txt -o out.txt) \
        >"$work/$name.out" 2>"$work/$name.err"
    rc=$?
    unlock_file
    local message
    message=$(tr -d '\r' <"$work/$name.err")
    [ "$rc" -eq 1 ] || { fail "$name" "exit code $rc ($message)"; return; }
    grep -q "in use by another program" <<<"$message" || { fail "$name" "stderr says '$message'"; return; }
    cmp -s "$dir/out.txt" "$work/$name-out.orig" || { fail "$name" "out.txt changed"; return; }
    local leftovers
    leftovers=$(find "$dir" -mindepth 1 -not -name in.txt -not -name out.txt | head -n 3)
    [ -z "$leftovers" ] || { fail "$name" "files left behind: $leftovers"; return; }
    pass "$name"
}

# Prints the package's zip, made by scripts/package.sh on the first call.
package_zip_path=""
package_zip() {
    if [ -z "$package_zip_path" ]; then
        package_zip_path=$("$repo/scripts/package.sh" "$build" 2>"$work/package.log" | tail -n 1)
    fi
    if [ ! -f "$package_zip_path" ]; then
        tail -n 20 "$work/package.log" >&2
        return 1
    fi
    echo "$package_zip_path"
}

# unpack_package <folder>: the zip unpacked into the folder, with JWC_TEMP.TXT beside the batch file as Jw_cad
# writes it there for a batch file with #cd.
unpack_package() {
    local zip
    zip=$(package_zip) || return 1
    mkdir -p "$1"
    (cd "$1" && LC_ALL=C unzip -q "$zip") || return 1
    sed 's/\r$//' "$fixtures/solids.txt" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$1/JWC_TEMP.TXT"
}

# run_batch_with_enter <folder> <batch file as a Windows path>: runs the batch file with cmd from the folder, as Jw_cad
# runs an external transformation from its own folder, confirms the dialog it opens with Enter and waits for the end.
# Prints what went wrong when something did.
run_batch_with_enter() {
    (cd "$1" && exec "${wine_env[@]}" timeout -k 5 120 wine cmd /c "$2") >/dev/null 2>&1 &
    program_pid=$!
    local id
    id=$(find_window "$main_title") || { stop_program; echo "the batch file did not start the program"; return 1; }
    keys "$id" Return
    wait_exit 60 || { echo "the batch file did not end after Enter"; return 1; }
}

# The package: exactly hatsol.exe, hatsol.bat, hatsol.pat and the Japanese readme (its name in CP932); the batch
# file, the pattern library and the readme in CP932 with CR LF; and the batch file, run by cmd from another folder as Jw_cad runs it, starts the
# program beside it, which converts JWC_TEMP.TXT there.
case_package() {
    local name=package zip dir
    zip=$(package_zip) || { fail "$name" "scripts/package.sh made no zip"; return; }
    local readme
    readme=$(printf '%s' 'はじめにお読みください.txt' | iconv -f UTF-8 -t CP932)
    local listed expected
    listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | od -An -tx1)
    expected=$(printf '%s\n' hatsol.exe hatsol.bat hatsol.pat "$readme" | LC_ALL=C sort | od -An -tx1)
    [ "$listed" = "$expected" ] || { fail "$name" "the zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"; return; }
    dir=$work/package/jww-gaibu
    unpack_package "$dir" || { fail "$name" "unzip failed"; return; }
    local text
    for text in hatsol.bat hatsol.pat "$readme"; do
        iconv -f CP932 -t UTF-8 "$dir/$text" >/dev/null 2>&1 || { fail "$name" "$text is not CP932"; return; }
        [ "$(grep -c $'\r$' "$dir/$text")" -eq "$(tr -cd '\n' <"$dir/$text" | wc -c)" ] ||
            { fail "$name" "$text has lines without CR LF"; return; }
    done
    head -n 1 "$dir/hatsol.bat" | LC_ALL=C grep -q '^REM [^#]' || { fail "$name" "hatsol.bat does not start with its name"; return; }
    local bat_path problem
    bat_path=$("${wine_env[@]}" winepath -w "$dir/hatsol.bat" 2>/dev/null)
    problem=$(run_batch_with_enter "$work" "$bat_path") || { fail "$name" "$problem"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-defaults.txt" ||
        { fail "$name" "the result differs from hatsol-cli's with the default values"; return; }
    pass "$name"
}

# The package where a Jw_cad user keeps it: C:\jww\外部変形\ハッチ 変換\, a folder with Japanese names and a blank,
# its batch file run by cmd from Jw_cad's folder C:\jww. Enter writes JWC_TEMP.TXT beside the batch file with the
# bytes of hatsol-cli with the default values, and the settings file beside the program; nothing else is written,
# in either folder.
case_package_japanese_folder() {
    local name=package-in-japanese-folder
    locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8' ||
        { fail "$name" "no glibc ja_JP.UTF-8 locale, so Wine cannot map the folder's name (scripts/install-deps.sh)"; return; }
    local jww=$WINEPREFIX/drive_c/jww
    local dir="$jww/外部変形/ハッチ 変換"
    unpack_package "$dir" || { fail "$name" "the package could not be unpacked"; return; }
    local before_jww before_dir
    before_jww=$(LC_ALL=C ls -A "$jww")
    before_dir=$(LC_ALL=C ls -A "$dir")
    local problem
    problem=$(run_batch_with_enter "$jww" 'C:\jww\外部変形\ハッチ 変換\hatsol.bat') || { fail "$name" "$problem"; return; }
    cmp -s "$dir/JWC_TEMP.TXT" "$work/expected-defaults.txt" ||
        { fail "$name" "the result differs from hatsol-cli's with the default values"; return; }
    local form
    form=$(check_settings_form "$dir/hatsol.dat") || { fail "$name" "$form"; return; }
    [ "$(LC_ALL=C ls -A "$jww")" = "$before_jww" ] || { fail "$name" "C:\\jww holds $(ls -A "$jww" | tr '\n' ' ')"; return; }
    [ "$(LC_ALL=C ls -A "$dir")" = "$(printf '%s\n' "$before_dir" hatsol.dat | LC_ALL=C sort)" ] ||
        { fail "$name" "the package's folder holds $(ls -A "$dir" | tr '\n' ' ')"; return; }
    pass "$name"
}

# hatsol-cli.exe under Wine gives the bytes of the native hatsol-cli for every sample input.
case_cli_parity() {
    local input base ok=1 count=0
    if [ ! -f "$cli_exe" ]; then
        fail cli-parity "no $cli_exe"
        return
    fi
    local inputs=("$repo"/tests/fixtures/cli/*.txt "$repo"/examples/*.txt "$fixtures_cp932"/*.txt)
    for input in "${inputs[@]}"; do
        [ -f "$input" ] || continue
        case $input in *.expected.txt | */expected/*) continue ;; esac
        base=$(basename "$input" .txt)
        local native_out=$work/cli/native-$base.txt wine_out=$work/cli/wine-$base.txt
        mkdir -p "$work/cli"
        "$native" "${cli_parity_args[@]}" "$input" -o "$native_out" --svg "$work/cli/native-$base.svg" >/dev/null 2>&1
        local native_rc=$?
        cp "$input" "$work/cli/in-$base.txt"
        (cd "$work/cli" && timeout -k 5 120 "${wine_env[@]}" wine "$cli_exe" "${cli_parity_args[@]}" "in-$base.txt" \
            -o "wine-$base.txt" --svg "wine-$base.svg") >/dev/null 2>&1
        local wine_rc=$?
        count=$((count + 1))
        if [ "$native_rc" -ne "$wine_rc" ]; then
            fail "cli-parity/$base" "exit code $wine_rc under Wine, $native_rc natively"
            ok=0
        elif [ -f "$native_out" ] && ! cmp -s "$native_out" "$wine_out"; then
            fail "cli-parity/$base" "result differs ($(cmp "$native_out" "$wine_out" 2>&1 | head -n1))"
            ok=0
        elif [ -f "$work/cli/native-$base.svg" ] && ! cmp -s "$work/cli/native-$base.svg" "$work/cli/wine-$base.svg"; then
            fail "cli-parity/$base" "preview differs"
            ok=0
        fi
    done
    [ "$count" -gt 0 ] || { fail cli-parity "no inputs found"; return; }
    [ "$ok" -eq 1 ] && pass "cli-parity ($count inputs)"
}

# Every Windows-only checker (tests/wine/*.cpp, built beside this build) exits with 0. With a name, only that checker
# runs, and its case is named with the suffix given after it.
case_checkers() {
    local source name program
    for source in "$repo"/tests/wine/${1:-*}.cpp; do
        [ -f "$source" ] || continue
        name=$(basename "$source" .cpp)${2:-}
        program=$build/tests/wine/$(basename "$source" .cpp).exe
        if [ ! -f "$program" ]; then
            fail "$name" "not built ($program)"
            continue
        fi
        if timeout -k 5 600 "${wine_env[@]}" wine "$program" >"$work/$name.log" 2>&1; then
            pass "$name"
        else
            fail "$name" "exit code $? ($(tail -n 3 "$work/$name.log" | tr '\n' ' '))"
        fi
    done
}

# --- Main --------------------------------------------------------------------------------------------------------

[ -f "$exe" ] || die "no $exe: build the win64 preset first"
[ -f "$probe" ] || die "no $probe: build the win64 preset first"
[ -f "$locker" ] || die "no $locker: build the win64 preset first"
for tool in wine wineboot wineserver Xvfb xdotool import convert iconv; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh)"
done
native=$(native_cli) || die "no native hatsol-cli (set HATSOL_NATIVE_CLI or build the release preset)"
gen_drawing=$(native_gen_drawing) || die "no native gen_drawing (set HATSOL_GEN_DRAWING or build the release preset)"

# The fixtures as Jw_cad writes them (CP932, CR LF), for the native program.
fixtures_cp932=$work/fixtures
mkdir -p "$fixtures_cp932"
for f in solids no_solids huge_triangle; do
    sed 's/$/\r/' "$fixtures/$f.txt" | iconv -f UTF-8 -t CP932 >"$fixtures_cp932/$f.txt"
done

# hatsol-cli's arguments for the values of prepared.dat and for the dialog's defaults.
# (Colour item 3 is colour code 3, line type item 2 is code 2.)
cli_prepared_args=(--spacing 2.5 --angle 30 --color 3 --linetype 2 --width 25 --recolor-std --lines 2 --gap 0.4 --cross
    --outline)
cli_default_args=()
cli_parity_args=(--spacing 1.5 --angle 33)

"$native" "${cli_default_args[@]}" "$fixtures_cp932/solids.txt" -o "$work/expected-defaults.txt" >/dev/null 2>&1 ||
    die "the native hatsol-cli failed on the solids fixture"

# Drawings whose runs take a while: 50000 solids, stopped at spacing 0.03 (about 4 s natively on two cores), and 20000,
# left to end by itself at spacing 0.05 (about 0.8 s natively).
"$gen_drawing" --kind mixed --solids 50000 -o "$work/large.txt" >/dev/null || die "gen_drawing failed"
"$gen_drawing" --kind mixed --solids 20000 -o "$work/medium.txt" >/dev/null || die "gen_drawing failed"

echo "== Wine tests: prefix in $work, screenshots in $shots"
start_display
prepare_prefix 96

run_case() {
    case "$*" in *"$only"*) "$@" ;; esac
}

# at_scale <dots per inch> <case...>: runs the case in the prefix of that screen scale, made on first use.
at_scale() {
    local dpi=$1 previous=$WINEPREFIX
    shift
    export WINEPREFIX=$work/prefix-$dpi
    [ -d "$WINEPREFIX" ] || prepare_prefix "$dpi"
    "$@"
    timeout 20 wineserver -k 2>/dev/null
    timeout 20 wineserver -w 2>/dev/null
    export WINEPREFIX=$previous
}

run_case case_enter_matches_cli
run_case case_main_dialog_at_scale 96
run_case at_scale 144 case_main_dialog_at_scale 144
run_case at_scale 144 case_enter_matches_cli -144
run_case at_scale 144 case_checkers layout_fit_check -144
run_case case_cancel escape-leaves-file escape
run_case case_cancel close-button-leaves-file close-button prepared.dat
run_case case_offscreen_position
run_case case_confirmed_run_writes_settings
run_case case_group_row_by_keyboard
run_case case_list_editor_cancel
run_case case_red_message no-solids-red-message no_solids.txt
run_case case_red_message blocks-red-message blocks.txt
run_case case_preview
run_case case_preview_heavy
run_case case_too_many_lines
run_case case_progress_cancel
run_case case_progress_completes
run_case case_write_error read-only-file-error-box read-only-file ファイルが読み取り専用です
run_case case_write_error read-only-folder-error-box read-only-folder フォルダが読み取り専用です
run_case case_write_error locked-file-error-box locked ファイルが他のプログラムで使用中です
run_case case_settings_unwritable
run_case case_cli_locked
run_case case_package
run_case case_package_japanese_folder
run_case case_cli_parity
run_case case_checkers

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
