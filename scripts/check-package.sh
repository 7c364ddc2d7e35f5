#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks a built nimbet .deb: the plug-in where the dock loads plug-ins from,
# the preview host on the path, declared dependencies, and that apt could
# install it here.
#   scripts/check-package.sh FILE.deb
set -euo pipefail
deb=${1:?usage: check-package.sh FILE.deb}
failed=0
fail() {
    echo "check-package: $*" >&2
    failed=1
}

contents=$(dpkg-deb -c "$deb")
for file in ./usr/lib/dde-dock/plugins/libnimbet.so ./usr/bin/nimbet-preview; do
    grep -Eq "^-[rwx-]{9} .* $file\$" <<<"$contents" || fail "$file is not in the package"
done
# Everything else the package installs sits under /usr/share (documents).
unexpected=$(awk '$1 ~ /^-/ {print $NF}' <<<"$contents" |
    grep -Ev '^\./usr/(lib/dde-dock/plugins/libnimbet\.so|bin/nimbet-preview|share/.*)$' || true)
[ -z "$unexpected" ] || fail "files in unexpected places: $unexpected"

[ "$(dpkg-deb -f "$deb" Package)" = nimbet ] || fail "the package is not called nimbet"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt5widgets5 libdtkgui5 libgsettings-qt1; do
    grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done

# A dry run of the installation: every dependency can be had here.
if ! apt-get install -s -q "$(realpath "$deb")" >/dev/null 2>&1; then
    apt-get install -s -q "$(realpath "$deb")" >&2 || true
    fail "apt cannot install the package"
fi

# The packaged preview, unpacked elsewhere, finds the plug-in packaged with it
# and runs it.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
report=$(QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/nimbet-preview" \
    --store "$unpacked/dock.conf" --screenshot "$unpacked/strip.png" --delay 0 2>&1) ||
    fail "the packaged nimbet-preview does not run: $report"
grep -qx "plugin $unpacked/usr/lib/dde-dock/plugins/libnimbet.so" <<<"$report" ||
    fail "the packaged nimbet-preview did not load the packaged plug-in: $report"

[ $failed = 0 ] && echo "check-package: $deb is fine"
exit $failed
