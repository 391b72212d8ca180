#!/usr/bin/env bash
# The Windows installer: scripts/package-windows builds it from a Windows
# build, msiinfo shows the tables it must hold, and under Wine (a prefix
# booted in a private network namespace) it installs, replaces the same
# version rebuilt and an older one, refuses to go back to an older one, and
# uninstalls without leaving a file or an entry behind; the installed window
# starts on the Xvfb display of scripts/wine-gui.
#
#   tests/windows/msi_test.sh WINDOWS_BUILD
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
self="$root/tests/windows/msi_test.sh"
wine=${NORVANE_WINE:-/usr/lib/wine/wine64}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

fail() {
    echo "msi_test: $*" >&2
    exit 1
}

# The rows of an MSI table, tab-separated, without its three header lines.
table() {
    msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4
}

# The value of a Property row.
property() {
    table "$1" Property | awk -F '\t' -v name="$2" '$1 == name { print $2 }'
}

# Under Wine: "CODE VERSION PUBLISHER" for each uninstall entry named Norvane.
entries() {
    "$wine" reg query "$uninstall_key" /s | tr -d '\r' | awk '
        /^HKEY/ { key = $0; sub(/.*\\/, "", key) }
        $1 == "DisplayName" { name[key] = $3 }
        $1 == "DisplayVersion" { version[key] = $3 }
        $1 == "Publisher" { publisher[key] = $3 }
        END { for (k in name) if (name[k] == "Norvane") print k, version[k], publisher[k] }'
}

# Under Wine: exactly one product installed, with this version and code.
expect_one() {
    local version=$1 code=$2 found
    found=$(entries)
    [ "$found" = "$code $version TORVEX" ] ||
        fail "after $3 the uninstall entries are \"$found\", not one of $version with $code"
}

msiexec() {
    "$wine" msiexec "$1" "$2" /qn
}

windows_path() {
    echo "Z:${1//\//\\}"
}

# Inside the namespace, with the prefix booted: WORK holds the packages a/,
# b/ (the same version rebuilt) and c/ (a newer one).
under_wine() {
    local work=$1 version=$2 newer=$3 window=$4
    local a b c code_a code_b code_c
    a=$(windows_path "$work/a/norvane-$version.msi")
    b=$(windows_path "$work/b/norvane-$version.msi")
    c=$(windows_path "$work/c/norvane-$newer.msi")
    code_a=$(property "$work/a/norvane-$version.msi" ProductCode)
    code_b=$(property "$work/b/norvane-$version.msi" ProductCode)
    code_c=$(property "$work/c/norvane-$newer.msi" ProductCode)
    local drive=$WINEPREFIX/drive_c
    local dir="$drive/Program Files/Norvane"

    msiexec /i "$a" || fail "msiexec /i norvane-$version.msi failed"
    local file files=(norvane-find.exe README.txt copyright.txt)
    [ "$window" = yes ] && files+=(Norvane.exe)
    for file in "${files[@]}"; do
        [ -f "$dir/$file" ] || fail "Program Files\\Norvane\\$file is not installed"
    done
    cmp -s "$root/dist/copyright" "$dir/copyright.txt" || fail "copyright.txt is not the licence"
    if [ "$window" = yes ]; then
        # Wine puts a per-machine shortcut in the user's Start menu folder.
        local shortcuts
        shortcuts=$(find "$drive" -path '*/Start Menu/Programs/Norvane.lnk' | wc -l)
        [ "$shortcuts" -eq 1 ] || fail "$shortcuts Start menu shortcuts Norvane.lnk, not one"
    fi
    expect_one "$version" "$code_a" "the first install"
    local answer
    answer=$("$wine" 'C:\Program Files\Norvane\norvane-find.exe' --version | tr -d '\r')
    [ "$answer" = "norvane-find $version" ] ||
        fail "the installed norvane-find.exe --version says \"$answer\""
    check_version_resource "$dir/norvane-find.exe" "$version"
    check_window_starts
    local what="the files"
    [ "$window" = yes ] && what="the files, the shortcut"
    echo "msi_test: installs $what and the uninstall entry; norvane-find.exe answers $version"

    msiexec /i "$a" || fail "installing norvane-$version.msi again failed"
    expect_one "$version" "$code_a" "installing the same package again"
    [ "$code_b" != "$code_a" ] || fail "a rebuilt package has the same product code"
    msiexec /i "$b" || fail "installing the rebuilt norvane-$version.msi failed"
    expect_one "$version" "$code_b" "installing the same version rebuilt"
    msiexec /i "$c" || fail "installing the newer norvane-$newer.msi failed"
    expect_one "$newer" "$code_c" "installing $newer over $version"
    if msiexec /i "$a"; then
        fail "norvane-$version.msi installed over the newer $newer"
    fi
    expect_one "$newer" "$code_c" "trying to go back to $version"
    echo "msi_test: the same version again, rebuilt and a newer one leave one product; an older one is refused"

    msiexec /x "$code_c" || fail "msiexec /x $code_c failed"
    [ -z "$(entries)" ] || fail "an uninstall entry is left: $(entries)"
    [ ! -e "$dir" ] || fail "Program Files\\Norvane is left: $(ls "$dir")"
    local left
    left=$(find "$drive" -iname 'norvane*')
    [ -z "$left" ] || fail "files are left: $left"
    # The installer's copies of every package installed and their icons.
    left=$(find "$drive/windows/Installer" -mindepth 1 2>/dev/null)
    [ -z "$left" ] || fail "the installer's cache keeps $left"
    if "$wine" reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | grep -q Norvane; then
        fail "the product is still registered with the installer"
    fi
    echo "msi_test: msiexec /x removes every file and entry"
}

# The version resource, when the programs have one: version and names as
# Explorer and the installer show them.
check_version_resource() {
    local resource
    resource=$(x86_64-w64-mingw32-windres -J coff -i "$1" -O rc 2>/dev/null | tr -d '\r' || true)
    if ! grep -q VERSIONINFO <<<"$resource"; then
        echo "msi_test: norvane-find.exe has no version resource: its file version is not checked"
        return
    fi
    local numbers
    numbers=$(sed -n 's/^ *FILEVERSION *//p' <<<"$resource" | tr -d ' ')
    [[ "$numbers," == "${2//./,}",* ]] || fail "norvane-find.exe has file version $numbers, not $2"
    grep -q 'VALUE "CompanyName", "TORVEX"' <<<"$resource" || fail "norvane-find.exe's company is not TORVEX"
    grep -q 'VALUE "ProductName", "Norvane"' <<<"$resource" || fail "norvane-find.exe's product is not Norvane"
    echo "msi_test: the installed norvane-find.exe has file version $2 of TORVEX's Norvane"
}

# Under Wine, on the display of scripts/wine-gui: the installed Norvane.exe
# shows its window and ends on Escape.
check_window_starts() {
    local pid id
    "$wine" 'C:\Program Files\Norvane\Norvane.exe' >/dev/null 2>&1 &
    pid=$!
    id=$("$root/scripts/wine-gui" wait-window '^Norvane$' 60) ||
        { kill "$pid" 2>/dev/null; fail "the installed Norvane.exe shows no window"; }
    xdotool windowfocus --sync "$id" key Escape
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "the installed Norvane.exe did not end on Escape"
    fi
    wait "$pid" || fail "the installed Norvane.exe ended with $?"
    echo "msi_test: the installed Norvane.exe shows its window and ends on Escape"
}

# What the packages hold, read back with msiinfo.
check_tables() {
    local msi=$1 version=$2 window=$3 tables
    tables=$(msiinfo tables "$msi")
    local name needed=(File Component Feature Upgrade Property)
    [ "$window" = yes ] && needed+=(Shortcut Icon)
    for name in "${needed[@]}"; do
        grep -qx "$name" <<<"$tables" || fail "the package has no $name table"
    done
    [ "$(property "$msi" ProductVersion)" = "$version" ] ||
        fail "ProductVersion is \"$(property "$msi" ProductVersion)\", not $version"
    [ "$(property "$msi" ALLUSERS)" = 1 ] || fail "the package does not install per machine"
    local files expected=$'README.txt\ncopyright.txt\nnorvane-find.exe'
    [ "$window" = yes ] && expected=$'Norvane.exe\n'$expected
    files=$(table "$msi" File | cut -f 3 | LC_ALL=C sort)
    [ "$files" = "$expected" ] || fail "the File table holds $(tr "\n" " " <<<"$files")not $(tr "\n" " " <<<"$expected")"
    table "$msi" Component | awk -F '\t' '$3 != "INSTALLDIR" { exit 1 }' ||
        fail "a component is not installed in Program Files\\Norvane"
    # Both rows of the Upgrade table, the replacing and the detecting one,
    # carry the package's own upgrade code.
    local code
    code=$(property "$msi" UpgradeCode)
    [ "$(table "$msi" Upgrade | cut -f 1 | sort -u)" = "$code" ] ||
        fail "the Upgrade table does not name the upgrade code $code"
    if [ "$window" = yes ]; then
        local shortcut window_component
        shortcut=$(table "$msi" Shortcut | awk -F '\t' '{ print $2, $3, $4 }')
        window_component=$(table "$msi" File | awk -F '\t' '$3 == "Norvane.exe" { print $2 }')
        [ "$shortcut" = "ProgramMenuFolder Norvane $window_component" ] ||
            fail "the Shortcut table holds \"$shortcut\", not Norvane.exe's in the Start menu"
    fi
}

if [ "${1:-}" = --under-wine ]; then
    shift
    under_wine "$@"
    exit
fi

[ $# -eq 1 ] || { echo "usage: tests/windows/msi_test.sh WINDOWS_BUILD" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
    echo "msi_test: not root: the installer test is skipped" >&2
    exit 0
fi
for tool in "$wine" wixl msiinfo; do
    command -v "$tool" >/dev/null || { echo "msi_test: $tool is missing: the installer test is skipped" >&2; exit 0; }
done
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-msitest.XXXXXX")
trap 'rm -rf "$work"' EXIT

package() {
    "$root/scripts/package-windows" "$build" "$work/$1" 2>>"$work/package.log" | tail -1 ||
        fail "scripts/package-windows failed: $(cat "$work/package.log")"
}
msi=$(package a)
version=$(basename "$msi" .msi)
version=${version#norvane-}
newer=$(awk -F . -v OFS=. '{ $NF = $NF + 1; print }' <<<"$version")
package b >/dev/null
NORVANE_MSI_VERSION=$newer package c >/dev/null
window=yes

check_tables "$msi" "$version" "$window"
check_tables "$work/c/norvane-$newer.msi" "$newer" "$window"
[ "$(property "$msi" UpgradeCode)" = "$(property "$work/c/norvane-$newer.msi" UpgradeCode)" ] ||
    fail "the newer package has another upgrade code"
echo "msi_test: the package holds its files, components, upgrade rows and properties"

"$root/scripts/wine-gui" "$self" --under-wine "$work" "$version" "$newer" "$window"
