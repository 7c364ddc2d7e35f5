#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the built packages, nimbet (for the deepin 20 dock, dde-dock 5.5) and
# nimbet-dde-dock6 (for the deepin 23 dock, dde-dock 6.0): each holds one
# plug-in module, where the docks load plug-ins from, whose metadata declares
# the api its dock accepts, and the preview host on the path; each names its
# libraries; each ships the preview's manual and desktop entry, lintian has
# nothing to say about it; apt could install each here, picks the one that fits a dock of
# either version, and never both.
#   scripts/check-package.sh NIMBET.deb NIMBET-DDE-DOCK6.deb
set -euo pipefail
[ $# = 2 ] || {
    echo "usage: check-package.sh NIMBET.deb NIMBET-DDE-DOCK6.deb" >&2
    exit 2
}
failed=0
fail() {
    echo "check-package: $*" >&2
    failed=1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What each dock reads from a module before it loads it, read the same way.
cat >"$work/metadata.cpp" <<'EOF'
#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>
#include <cstdio>
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QJsonObject meta = QPluginLoader(app.arguments().value(1)).metaData();
    std::printf("%s %s\n", qPrintable(meta.value(QStringLiteral("IID")).toString()),
                qPrintable(meta.value(QStringLiteral("MetaData")).toObject()
                               .value(QStringLiteral("api")).toString()));
}
EOF
# shellcheck disable=SC2046
g++ -std=c++17 -fPIC "$work/metadata.cpp" -o "$work/metadata" $(pkg-config --cflags --libs Qt5Core)

declare -A deb_of
for deb in "$@"; do
    name=$(dpkg-deb -f "$deb" Package)
    case $name in
    nimbet) api=1.2.3 ;;
    nimbet-dde-dock6) api=1.2.2 ;;
    *)
        fail "$deb is neither nimbet nor nimbet-dde-dock6 but $name"
        continue
        ;;
    esac
    deb_of[$name]=$(realpath "$deb")

    contents=$(dpkg-deb -c "$deb")
    for file in ./usr/lib/dde-dock/plugins/libnimbet.so ./usr/bin/nimbet-preview \
        ./usr/share/man/man1/nimbet-preview.1.gz ./usr/share/applications/nimbet-preview.desktop; do
        grep -Eq "^-[rwx-]{9} .* $file\$" <<<"$contents" || fail "$name: $file is not in the package"
    done
    # One module: a second one would be a second item, or a refusal.
    modules=$(awk '$1 ~ /^-/ && $NF ~ /^\.\/usr\/lib\/dde-dock\/plugins\// {print $NF}' <<<"$contents")
    [ "$(grep -c . <<<"$modules")" = 1 ] || fail "$name: more than one plug-in module: $modules"
    # Everything else the package installs sits under /usr/share (documents).
    unexpected=$(awk '$1 ~ /^-/ {print $NF}' <<<"$contents" |
        grep -Ev '^\./usr/(lib/dde-dock/plugins/libnimbet\.so|bin/nimbet-preview|share/.*)$' || true)
    [ -z "$unexpected" ] || fail "$name: files in unexpected places: $unexpected"

    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libqt5widgets5 libdtkgui5 libgsettings-qt1; do
        grep -q "$library" <<<"$depends" || fail "$name: Depends names no $library: $depends"
    done

    unpacked=$work/$name
    dpkg-deb -x "$deb" "$unpacked"
    module=$unpacked/usr/lib/dde-dock/plugins/libnimbet.so
    metadata=$("$work/metadata" "$module")
    [ "$metadata" = "com.deepin.dock.PluginsItemInterface $api" ] ||
        fail "$name: the module's interface and api are \"$metadata\", not those for api $api"

    desktop-file-validate "$unpacked/usr/share/applications/nimbet-preview.desktop" ||
        fail "$name: the desktop entry is not valid"
    # The manual is the preview's own and renders without a complaint.
    manual=$(zcat "$unpacked/usr/share/man/man1/nimbet-preview.1.gz")
    grep -q '^\.TH NIMBET\\-PREVIEW 1' <<<"$manual" || fail "$name: the manual is not nimbet-preview(1)"
    troff_warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z <<<"$manual" 2>&1)
    [ -z "$troff_warnings" ] || fail "$name: the manual does not render cleanly: $troff_warnings"

    # An error or a warning of lintian, overridden or not, is a failure; its
    # informational and pedantic notes are shown.
    lintian_report=$(lintian --pedantic --display-info --show-overrides --tag-display-limit 0 \
        "$deb" 2>&1) || true
    remarks=$(grep -E '^(E|W|O): ' <<<"$lintian_report" || true)
    [ -z "$remarks" ] || fail "$name: lintian says:
$remarks"
    notes=$(grep -E '^[IPXC]: ' <<<"$lintian_report" || true)
    [ -z "$notes" ] || printf 'check-package: %s: lintian notes:\n%s\n' "$name" "$notes"

    # The packaged preview, unpacked elsewhere, finds the plug-in packaged
    # with it and runs it.
    report=$(QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/nimbet-preview" \
        --store "$unpacked/dock.json" --screenshot "$unpacked/strip.png" --delay 0 2>&1) ||
        fail "$name: the packaged nimbet-preview does not run: $report"
    grep -qx "plugin $module" <<<"$report" ||
        fail "$name: the packaged nimbet-preview did not load the packaged plug-in: $report"
done
[ ${#deb_of[@]} = 2 ] || fail "not both packages given: ${!deb_of[*]}"

# Dry runs of the installation: here, where there is no dock, each package
# alone (every dependency can be had); beside a deepin 20 or deepin 23 dock,
# the one for that dock only; never both together.
installs() {
    apt-get install -s -q "$@" >"$work/apt.log" 2>&1
}
dock_standin() {
    local dir=$work/dde-dock-$1
    mkdir -p "$dir/DEBIAN"
    printf 'Package: dde-dock\nVersion: %s\nArchitecture: all\nMaintainer: %s\nDescription: %s\n' \
        "$1" "check-package <none@example.invalid>" "stands in for the dock" >"$dir/DEBIAN/control"
    dpkg-deb -b "$dir" "$work/dde-dock_$1_all.deb" >/dev/null
    echo "$work/dde-dock_$1_all.deb"
}
if [ ${#deb_of[@]} = 2 ]; then
    for name in nimbet nimbet-dde-dock6; do
        installs "${deb_of[$name]}" || {
            cat "$work/apt.log" >&2
            fail "apt cannot install $name"
        }
    done
    deepin20=$(dock_standin 5.5.81-1)
    deepin23=$(dock_standin 6.0.37-1)
    installs "$deepin20" "${deb_of[nimbet]}" || fail "nimbet does not install beside dde-dock 5.5.81"
    ! installs "$deepin20" "${deb_of[nimbet-dde-dock6]}" ||
        fail "nimbet-dde-dock6 installs beside dde-dock 5.5.81"
    installs "$deepin23" "${deb_of[nimbet-dde-dock6]}" ||
        fail "nimbet-dde-dock6 does not install beside dde-dock 6.0.37"
    ! installs "$deepin23" "${deb_of[nimbet]}" || fail "nimbet installs beside dde-dock 6.0.37"
    ! installs "${deb_of[nimbet]}" "${deb_of[nimbet-dde-dock6]}" ||
        fail "nimbet and nimbet-dde-dock6 install together"
fi

[ $failed = 0 ] && echo "check-package: $* are fine"
exit $failed
