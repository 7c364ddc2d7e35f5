// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Another plug-in's settings writer in a process of its own, as the control
// centre or another dock plug-in would be: it reads the shared key, sets its own
// member "other" and writes the key back. Driven over stdin, one line per write:
//   "<n> <delay in µs>"  wait, then store {"n":<n>} as "other", then answer
//   "<start> <end>"      CLOCK_MONOTONIC nanoseconds before the read and after
//                        the write was acknowledged by the settings service.
#include "jsontext.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

long long now()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void spin(long long micros)
{
    const long long until = now() + micros * 1000;
    while (now() < until) { }
}

} // namespace

int main()
{
    GSettings *settings = g_settings_new("com.deepin.dde.dock");
    std::printf("ready\n");
    std::fflush(stdout);
    long long n = 0;
    long long delay = 0;
    while (std::scanf("%lld %lld", &n, &delay) == 2) {
        spin(delay);
        const long long start = now();
        gchar *current = g_settings_get_string(settings, "plugin-settings");
        const QByteArray text(current);
        g_free(current);
        const QByteArray member = "{\"n\":" + QByteArray::number(n) + '}';
        JsonText::Object layout;
        const QByteArray next = JsonText::scanObject(text, &layout)
            ? JsonText::withMember(text, layout, QStringLiteral("other"), member)
            : "{\"other\":" + member + '}';
        g_settings_set_string(settings, "plugin-settings", next.constData());
        g_settings_sync();
        std::printf("%lld %lld\n", start, now());
        std::fflush(stdout);
    }
    g_object_unref(settings);
    return 0;
}
