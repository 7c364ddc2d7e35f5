// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Nimbet plug-in's settings as the preview's command line gives them: the
// keys of its settings dialog, each of one kind, and the value the dialog
// itself would store for a text typed after --set KEY=. The ranges are the
// dialog's (SettingBounds), so that a value the plug-in would bound when it
// reads it is refused before it ever reaches the plug-in.
#ifndef PLUGINSETTINGS_H
#define PLUGINSETTINGS_H

#include <QString>
#include <QStringList>
#include <QVariant>

class PluginSettings
{
public:
    enum class Kind { Integer, CheckBox, Text, Colour };

    // The refresh interval, which a replay sets to the recording's own.
    static const QString intervalKey;

    // Every key, in the order of the plug-in's table of settings.
    static const QStringList &keys();
    static bool kindOf(const QString &key, Kind *kind);

    // What a value for key has to look like, for messages and the manual:
    // "a whole number from 200 to 10000", "0, 1, true or false", ...
    static QString expected(const QString &key);

    // The value as the dialog stores it: an int for a spin or combo box, a
    // bool for a check box, a QColor, a QString. False when text is none of
    // key's kind (or key is no setting).
    static bool fromText(const QString &key, const QString &text, QVariant *value);

    // The key a mistyped one most likely meant; empty when none is close.
    static QString nearest(const QString &typed);
};

#endif // PLUGINSETTINGS_H
