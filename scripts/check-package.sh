#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the built packages: nimbet (deepin 20: dde-dock 5.5), nimbet-dde-dock6
# (deepin 23: dde-tray-loader before 1.99, and dde-dock 6.0 of its
# pre-releases) and, where it was built, nimbet-qt6 (deepin 25: dde-tray-loader
# 1.99 and later). Each holds one plug-in module, where the hosts load plug-ins
# from, built with the Qt its host runs and whose metadata declares the api its
# host accepts, and the preview host on the path; each names its libraries;
# each ships the preview's manual and desktop entry; lintian has nothing to say
# about it; apt installs each beside the hosts it is for, never beside another
# host, and never two of them together.
#   scripts/check-package.sh NIMBET.deb NIMBET-DDE-DOCK6.deb [NIMBET-QT6.deb]
#   NIMBET_DTK6_PREFIX  where DTK 6 is, when the distribution has none
set -euo pipefail
[ $# = 2 ] || [ $# = 3 ] || {
    echo "usage: check-package.sh NIMBET.deb NIMBET-DDE-DOCK6.deb [NIMBET-QT6.deb]" >&2
    exit 2
}
failed=0
fail() {
    echo "check-package: $*" >&2
    failed=1
}
# DTK 6 from its prefix where it is no package (Debian 12).
runtime_path=${NIMBET_DTK6_PREFIX:+$NIMBET_DTK6_PREFIX/lib}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What each host reads from a module before it loads it, read the same way,
# by a reader built with the module's own Qt.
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
for major in 5 6; do
    pkg-config --exists "Qt${major}Core" || continue
    # shellcheck disable=SC2046
    g++ -std=c++17 -fPIC "$work/metadata.cpp" -o "$work/metadata-qt$major" \
        $(pkg-config --cflags --libs "Qt${major}Core")
done

declare -A deb_of
for deb in "$@"; do
    name=$(dpkg-deb -f "$deb" Package)
    case $name in
    nimbet) api=1.2.3 qt=5 ;;
    nimbet-dde-dock6) api=1.2.2 qt=5 ;;
    nimbet-qt6) api=1.2.3 qt=6 ;;
    *)
        fail "$deb is not nimbet, nimbet-dde-dock6 or nimbet-qt6 but $name"
        continue
        ;;
    esac
    deb_of[$name]=$(realpath "$deb")

    contents=$(dpkg-deb -c "$deb")
    for file in ./usr/lib/dde-dock/plugins/libnimbet.so ./usr/bin/nimbet-preview \
        ./usr/share/man/man1/nimbet-preview.1.gz ./usr/share/applications/nimbet-preview.desktop \
        ./usr/share/dde-dock/icons/dcc-setting/nimbet.svg; do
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
    case $qt in
    5) libraries="libqt5widgets5 libqt5dbus5 libdtkgui5 libglib2.0-0" ;;
    6) libraries="libqt6widgets6 libqt6dbus6 libdtk6gui libdtk6core libglib2.0-0" ;;
    esac
    for library in $libraries; do
        grep -Eq "(^|[ ,])$library([ ,(]|\$)" <<<"$depends" ||
            fail "$name: Depends names no $library: $depends"
    done

    unpacked=$work/$name
    dpkg-deb -x "$deb" "$unpacked"
    module=$unpacked/usr/lib/dde-dock/plugins/libnimbet.so
    # The Qt the module is built with: a host of the other Qt refuses it.
    needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    grep -qx "libQt${qt}Core.so.$qt" <<<"$needed" ||
        fail "$name: the module is not built with Qt $qt: it needs $(tr '\n' ' ' <<<"$needed")"
    other=$((qt == 5 ? 6 : 5))
    ! grep -q "^libQt${other}" <<<"$needed" || fail "$name: the module needs Qt $other too"
    runpath=$(readelf -d "$module" | grep -E '\((RPATH|RUNPATH)\)' || true)
    [ -z "$runpath" ] || fail "$name: the module looks for libraries in folders of its own: $runpath"
    if [ -x "$work/metadata-qt$qt" ]; then
        metadata=$(LD_LIBRARY_PATH=$runtime_path "$work/metadata-qt$qt" "$module")
        [ "$metadata" = "com.deepin.dock.PluginsItemInterface $api" ] ||
            fail "$name: the module's interface and api are \"$metadata\", not those for api $api"
    else
        fail "$name: no Qt $qt here to read the module's metadata with"
    fi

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
    report=$(QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH=$runtime_path \
        "$unpacked/usr/bin/nimbet-preview" \
        --store "$unpacked/dock.json" --screenshot "$unpacked/strip.png" --delay 0 2>&1) ||
        fail "$name: the packaged nimbet-preview does not run: $report"
    grep -qx "plugin $module" <<<"$report" ||
        fail "$name: the packaged nimbet-preview did not load the packaged plug-in: $report"
done
[ -n "${deb_of[nimbet]:-}" ] && [ -n "${deb_of[nimbet-dde-dock6]:-}" ] ||
    fail "nimbet and nimbet-dde-dock6 are not both given: ${!deb_of[*]}"

# Dry runs of the installation beside a stand-in of each host: the package for
# it installs, every other one is refused, and no two of them go together.
# deepin 25's DTK 6 packages, which this machine need not have, are stood in
# for as well, so that what is tried is the packages' own relations.
installs() {
    apt-get install -s -q "$@" >"$work/apt.log" 2>&1
}
standin() {
    local name=$1 version=$2 dir=$work/standin-$1-$2
    mkdir -p "$dir/DEBIAN"
    printf 'Package: %s\nVersion: %s\nArchitecture: all\nMaintainer: %s\nDescription: %s\n' \
        "$name" "$version" "check-package <none@example.invalid>" "stands in for $name" \
        >"$dir/DEBIAN/control"
    dpkg-deb -b "$dir" "$work/${name}_${version}_all.deb" >/dev/null
    echo "$work/${name}_${version}_all.deb"
}
extra=()
if [ -n "${deb_of[nimbet-qt6]:-}" ] && ! apt-cache show libdtk6gui >/dev/null 2>&1; then
    extra=("$(standin libdtk6core 6.7.46-1)" "$(standin libdtk6gui 6.7.46-1)")
fi
# Each host with a version of it, and the package for it.
hosts=(
    "dde-dock 5.5.81-1 nimbet"
    "dde-dock 6.0.37-1 nimbet-dde-dock6"
    "dde-tray-loader 0.0.10-1 nimbet-dde-dock6"
    "dde-tray-loader 1.0.9-1 nimbet-dde-dock6"
    "dde-tray-loader 1.99.4-1 nimbet-qt6"
    "dde-tray-loader 2.0.38-1 nimbet-qt6"
)
for host in "${hosts[@]}"; do
    read -r hostname hostversion wanted <<<"$host"
    hostdeb=$(standin "$hostname" "$hostversion")
    for name in "${!deb_of[@]}"; do
        if [ "$name" = "$wanted" ]; then
            installs "$hostdeb" "${deb_of[$name]}" "${extra[@]}" || {
                cat "$work/apt.log" >&2
                fail "$name does not install beside $hostname $hostversion"
            }
        elif installs "$hostdeb" "${deb_of[$name]}" "${extra[@]}"; then
            fail "$name installs beside $hostname $hostversion, which takes $wanted"
        fi
    done
done
names=("${!deb_of[@]}")
for ((i = 0; i < ${#names[@]}; i++)); do
    for ((j = i + 1; j < ${#names[@]}; j++)); do
        ! installs "${deb_of[${names[i]}]}" "${deb_of[${names[j]}]}" "${extra[@]}" ||
            fail "${names[i]} and ${names[j]} install together"
    done
done

[ $failed = 0 ] && echo "check-package: $* are fine"
exit $failed
