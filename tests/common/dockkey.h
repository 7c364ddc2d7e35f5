// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DOCKKEY_H
#define DOCKKEY_H

#include <QByteArray>
#include <QString>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

// The dock's shared key, com.deepin.dde.dock plugin-settings, read and written
// through GIO, the library every GSettings front end sits on, so that a test
// sees exactly the bytes another program would: a leading byte order mark
// included. It is the same for a Qt 5 and a Qt 6 build.
class DockKey
{
public:
    static constexpr const char *schema = "com.deepin.dde.dock";
    static constexpr const char *key = "plugin-settings";

    static bool schemaInstalled()
    {
        GSettingsSchemaSource *source = g_settings_schema_source_get_default();
        if (!source)
            return false;
        GSettingsSchema *found = g_settings_schema_source_lookup(source, schema, TRUE);
        if (!found)
            return false;
        g_settings_schema_unref(found);
        return true;
    }

    DockKey()
        : settings(g_settings_new(schema))
    {
        g_signal_connect(settings, "changed::plugin-settings", G_CALLBACK(&DockKey::changed), this);
    }
    ~DockKey()
    {
        g_signal_handlers_disconnect_by_data(settings, this);
        g_object_unref(settings);
    }
    DockKey(const DockKey &) = delete;
    DockKey &operator=(const DockKey &) = delete;

    QByteArray bytes() const
    {
        gchar *stored = g_settings_get_string(settings, key);
        const QByteArray text(stored);
        g_free(stored);
        return text;
    }
    // The text decoded, a leading byte order mark kept as U+FEFF.
    QString text() const
    {
        const QByteArray stored = bytes();
        QString decoded = QString::fromUtf8(stored);
        if (stored.startsWith("\xEF\xBB\xBF") && !decoded.startsWith(QChar(0xFEFF)))
            decoded.prepend(QChar(0xFEFF));
        return decoded;
    }
    void setBytes(const QByteArray &text)
    {
        g_settings_set_string(settings, key, text.constData());
    }
    // Written as UTF-8; U+FEFF in front becomes the mark's bytes.
    void setText(const QString &text) { setBytes(text.toUtf8()); }
    void reset() { g_settings_reset(settings, key); }

    // How many change notifications for the key GIO has delivered; they
    // arrive through the main loop, which Qt's event loop runs.
    int changes() const { return changeCount; }

private:
    static void changed(GSettings *, const gchar *, gpointer self)
    {
        ++static_cast<DockKey *>(self)->changeCount;
    }

    GSettings *settings;
    int changeCount = 0;
};

#endif // DOCKKEY_H
