#!/usr/bin/env bash
# Norvane.exe in the Wine lab, on the desktop of scripts/wine-gui in the
# lab's host namespace (scripts/test-windows --lab starts it, with the
# nas-sim appliances running and the Linux finder's listing in OUT):
#   - it lists the appliances with the Linux finder's cells, writes one trace
#     line per reply, and ends on Escape;
#   - placement and columns are stored in the prefix's registry and restored;
#   - 設定 on the appliance outside the host's networks asks question 131,
#     the typed address goes out in the set-address request that nas-sim
#     applies, and the wait ends when the appliance answers from it;
#   - 設定 opens the Web UI through the desktop (a recording xdg-open), 接続
#     starts Explorer on the shares (a recording stand-in), and ナスコール
#     sends the call datagram or, without the feature, says so.
# The window is read and driven from outside by window_probe.exe; buttons
# are clicked with the X pointer.
#
#   tests/windows/window_lab.sh WINDOWS_BUILD OUT
set -euo pipefail

win=$1
out=$2
wine=$NORVANE_WINE
# Run from a folder of its own with recording stand-ins of Explorer and
# mstsc beside it, which the launcher finds before the system's.
mkdir -p "$out/app"
cp "$win/app/Norvane.exe" "$win/tests/windows/explorer.exe" "$win/tests/windows/mstsc.exe" "$out/app/"
exe=$out/app/Norvane.exe
probe=$win/tests/windows/window_probe.exe
key='HKCU\Software\TORVEX\Norvane'
pid=""

fail() {
    echo "window_lab: $*" >&2
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    exit 1
}

probe() {
    "$wine" "$probe" "$@" | tr -d '\r'
}

# Waits until `probe show` has a line matching each pattern; SECONDS at most.
wait_show() {
    local seconds=$1 shown pattern missing
    shift
    for _ in $(seq $((seconds * 4))); do
        shown=$(probe show 2>/dev/null) || true
        missing=""
        for pattern in "$@"; do
            grep -qE -- "$pattern" <<<"$shown" || missing=$pattern
        done
        [ -z "$missing" ] && return 0
        sleep 0.25
    done
    echo "$shown" >&2
    fail "the window never showed '$missing'"
}

# Waits for the dialog over the main one; prints what it shows.
wait_dialog() {
    local shown
    for _ in $(seq 80); do
        shown=$(probe dialog 2>/dev/null) || true
        if [ -n "$shown" ]; then
            echo "$shown"
            return 0
        fi
        sleep 0.25
    done
    fail "no dialog opened over the window"
}

wait_gone() {
    for _ in $(seq 80); do
        [ -z "$(probe dialog 2>/dev/null)" ] && return 0
        sleep 0.25
    done
    fail "the dialog over the window did not close"
}

# Waits until a line matching the pattern is in the file.
wait_line() {
    for _ in $(seq 80); do
        grep -qE -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.25
    done
    fail "$1 never got '$2': $(cat "$1" 2>/dev/null)"
}

# URLs go from Wine's browser to the host's xdg-open: a recording stand-in.
mkdir -p "$out/bin"
printf '#!/bin/sh\nprintf "xdg-open %%s\\n" "$*" >>"%s"\n' "$out/opened.txt" >"$out/bin/xdg-open"
chmod +x "$out/bin/xdg-open"

start() {
    PATH="$out/bin:$PATH" NORVANE_RECORD="$out/started.txt" LC_ALL=ja_JP.UTF-8 \
        "$wine" "$exe" >"$out/trace.txt" 2>/dev/null &
    pid=$!
    window=$("$root/scripts/wine-gui" wait-window '^Norvane$' 60) || fail "no window"
}

# Escape ends it, placement and columns stored.
stop() {
    xdotool windowfocus --sync "$window" key Escape
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Norvane.exe did not end on Escape"
    wait "$pid" || fail "Norvane.exe ended with $?"
    pid=""
}

click() {
    local point
    point=$(probe center "$1")
    # shellcheck disable=SC2086
    xdotool mousemove $point click 1
}

# The row whose first cell is NAME.
row_of() {
    probe show | grep '^cells ' | grep -n "^cells \[\"$1\"," | cut -d: -f1 | awk '{ print $1 - 1 }'
}

root=$(cd "$(dirname "$0")/../.." && pwd)
idle='^button 1001 1 再検索\(&R\)$'

# The listing: every appliance, with the Linux finder's cells.
start
wait_show 30 "$idle" '^status $' '^cells .*FAR-AWAY'
probe show >"$out/shown.txt"
grep -o '"cells":\[[^]]*\]' "$out/linux.json" | sed 's/^"cells"://' | sort >"$out/linux-cells.txt"
sed -n 's/^cells //p' "$out/shown.txt" | sort >"$out/window-cells.txt"
cmp -s "$out/linux-cells.txt" "$out/window-cells.txt" ||
    fail "the window's cells differ from the Linux finder's:
$(diff "$out/linux-cells.txt" "$out/window-cells.txt")"
[ "$(tr -d '\r' <"$out/trace.txt" | sort | uniq -c | awk '{ print $1, $2, $3, $4 }')" = \
    "5 OnReceive get tergetpacket" ] || fail "trace lines: $(cat "$out/trace.txt")"
echo "window_lab: Norvane.exe lists the five appliances with the Linux finder's cells, one trace line each"

# A header click sorts by the column, again for descending; Ctrl+C copies
# the selected row.
names() {
    probe show | sed -n 's/^cells \["\([^"]*\)".*/\1/p' | tr '\n' ' '
}
# shellcheck disable=SC2046
xdotool mousemove $(probe header 0) click 1
[ "$(names)" = "ARRAY3 FAR-AWAY KTR-TWO NAS-ONE 名前B " ] || fail "sorted by name: $(names)"
# Not a double click.
sleep 1
# shellcheck disable=SC2046
xdotool mousemove $(probe header 0) click 1
[ "$(names)" = "名前B NAS-ONE KTR-TWO FAR-AWAY ARRAY3 " ] || fail "sorted down by name: $(names)"
row=$(row_of KTR-TWO)
probe select "$row"
wait_show 5 "^selected $row\$"
xdotool windowfocus --sync "$window" key ctrl+c
copied=$(probe clipboard)
[ "$copied" = "$(grep '^cells \["KTR-TWO"' "$out/shown.txt" | sed 's/^cells \["//; s/"\]$//; s/","/\t/g')" ] ||
    fail "Ctrl+C copied \"$copied\""
echo "window_lab: a header click sorts the list, again for descending; Ctrl+C copies the selected row"

# The list's context menu: its last item saves the list as CSV, in the
# order shown, through the standard save dialog.
read -r x y <<<"$(probe header 0)"
xdotool mousemove "$x" $((y + 20)) click 3
for _ in $(seq 20); do
    [ -n "$(probe menu)" ] && break
    sleep 0.25
done
xdotool key Up Return
wait_dialog >/dev/null
xdotool type "Z:${out//\//\\}\\list.csv"
xdotool key Return
wait_gone
wait_line "$out/list.csv" '^KTR-TWO,'
[ "$(sed '1s/^\xef\xbb\xbf//; s/,.*//' "$out/list.csv" | tr -d '\r' | tr '\n' ' ')" = \
    "サーバーアプライアンス名 名前B NAS-ONE KTR-TWO FAR-AWAY ARRAY3 " ] ||
    fail "the CSV file holds: $(cat "$out/list.csv")"
echo "window_lab: the list's context menu saves it as CSV in the order shown"

# Placement and columns: changed, stored on Escape, restored at the next start.
order=1,0,2,3,4,5,6,7,8,9,10,11,12,13,15,14
widths=91,120,60,60,60,60,60,60,60,60,60,60,60,60,60,47
probe move 40 50 700 400
probe columns "$order" "$widths"
wanted=$(probe show | grep -E '^(order|widths|rect) ')
stop
"$wine" reg query "$key\\Main" /v Placement | tr -d '\r' | grep -q 'REG_BINARY' ||
    fail "no placement stored: $("$wine" reg query "$key" /s | tr -d '\r')"
"$wine" reg query "$key\\View" /v ColumnOrder >/dev/null 2>&1 ||
    fail "no column order stored: $("$wine" reg query "$key" /s | tr -d '\r')"
start
wait_show 30 "$idle"
[ "$(probe show | grep -E '^(order|widths|rect) ')" = "$wanted" ] ||
    fail "restored otherwise: $(probe show | grep -E '^(order|widths|rect) ') instead of $wanted"
echo "window_lab: placement and columns are stored in the registry and restored"

# Chooses the first item of the management menu when one is shown.
first_menu_item() {
    for _ in $(seq 8); do
        if [ -n "$(probe menu)" ]; then
            xdotool key Down Return
            return 0
        fi
        [ -n "$(probe dialog)" ] && return 0
        sleep 0.25
    done
}

# The temporary address: FAR-AWAY is outside the host's networks.
row=$(row_of FAR-AWAY)
probe select "$row"
wait_show 5 "^selected $row\$"
click 1011
first_menu_item
shown=$(wait_dialog)
grep -q '選択されたホストとはネットワークアドレスが異なります。' <<<"$shown" ||
    fail "設定 did not ask question 131: $shown"
probe press 6
shown=$(wait_dialog)
grep -q '^text 1004 ' <<<"$shown" || fail "no IP address dialog after Yes: $shown"
probe press 1004
probe address 1009 255.255.255.0
# The address typed from its first field on, then Enter: the dialog's 設定.
dialog=$("$root/scripts/wine-gui" wait-window '^IP' 10) || fail "no IP address dialog window"
xdotool windowfocus --sync "$dialog"
probe field 1007 0
xdotool type --delay 50 10.1.0.77
grep -q '^text 1007 10.1.0.77$' <<<"$(probe dialog)" || fail "typed otherwise: $(probe dialog | grep '^text 1007')"
xdotool key Return
wait_line "$out/far.log" '^set-address FAR-AWAY 10.1.0.77 255.255.255.0$'
wait_show 10 '^button 1011 1 中止\(&A\)$' '^list 0$'
echo "window_lab: 設定 asks question 131; the typed address goes out and nas-sim applies it"
wait_show 30 '^button 1011 1 設定\(&S\)$' '^list 1$' '^cells \["FAR-AWAY","10.1.0.77 '
[ -z "$(probe dialog)" ] || fail "a dialog is left: $(probe dialog)"
echo "window_lab: the wait ends when the appliance answers from its new address"

# 設定 on an appliance of the host's network: its Web UI through the desktop.
row=$(row_of NAS-ONE)
probe select "$row"
wait_show 5 "^selected $row\$"
click 1011
first_menu_item
wait_line "$out/opened.txt" '^xdg-open http://10\.1\.0\.11[:/]'
echo "window_lab: 設定 opens $(cat "$out/opened.txt") through ShellExecuteW"

# 接続: the appliance's shares in Explorer.
click 1023
wait_line "$out/started.txt" '^"?[^ ]*explorer(\.exe)?"? /e,\\\\10\.1\.0\.11([^0-9]|$)'
echo "window_lab: 接続 starts $(tr -d '\r' <"$out/started.txt")"

# ナスコール: the call datagram to an appliance with the feature, message 130
# for one without (FAR-AWAY).
row=$(row_of KTR-TWO)
probe select "$row"
wait_show 5 "^selected $row\$"
click 1012
wait_line "$out/s1.log" '^call KTR-TWO '
row=$(row_of FAR-AWAY)
probe select "$row"
wait_show 5 "^selected $row\$"
click 1012
shown=$(wait_dialog)
grep -q '選択されたホストではサポートされていません。' <<<"$shown" ||
    fail "ナスコール on FAR-AWAY did not show message 130: $shown"
probe press 1
wait_gone
echo "window_lab: ナスコール sends the call datagram, or shows message 130 without the feature"

# The system menu's last item opens the About box.
xdotool windowfocus --sync "$window" key alt+space
for _ in $(seq 20); do
    [ -n "$(probe menu)" ] && break
    sleep 0.25
done
xdotool key Up Return
shown=$(wait_dialog)
grep -q '^dialog バージョン情報$' <<<"$shown" || fail "no About box: $shown"
probe press 1
wait_gone
echo "window_lab: the system menu's About item opens the About box"
stop
