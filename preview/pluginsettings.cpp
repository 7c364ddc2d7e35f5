// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pluginsettings.h"

#include "settingbounds.h"

#include <QColor>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// The dialog's colour previews; every other setting has a number range or a
// text length in SettingBounds.
const char *const colourKeys[] = {
    "netUpWidget",     "netDownWidget",       "netBorderWidget",     "netBackgroundWidget",
    "cpuWorkWidget",   "cpuBorderWidget",     "cpuBackgroundWidget", "memUsedWidget",
    "memBorderWidget", "memBackgroundWidget",
};

// The match is exact and case-sensitive; only nearest() forgives a difference in case.
bool isColourKey(const QString &key)
{
    return std::any_of(std::begin(colourKeys), std::end(colourKeys),
                       [&key](const char *colour) { return key == QLatin1String(colour); });
}

// Insertions, deletions and substitutions between two keys, ignoring case.
int distance(const QString &a, const QString &b)
{
    const QString left = a.toLower();
    const QString right = b.toLower();
    // One row of the edit-distance table is enough. After round i, row[j] holds the edits that
    // turn the first i characters of left into the first j of right. For "cpu" and "cup" the row
    // goes 0 1 2 3, then 1 0 1 2, 2 1 1 1 and 3 2 1 2, so two swapped letters cost 2.
    std::vector<int> row(right.size() + 1);
    for (int j = 0; j <= right.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= left.size(); ++i) {
        // The previous round's row[j - 1], which the loop overwrites before the next column needs
        // it; above saves the old row[j] for the same reason.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= right.size(); ++j) {
            const int above = row[j];
            row[j] = std::min(
                { row[j] + 1, row[j - 1] + 1, diagonal + (left[i - 1] == right[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[right.size()];
}

} // namespace

const QString PluginSettings::intervalKey = QStringLiteral("updateIntervalSpinBox");

const QStringList &PluginSettings::keys()
{
    // Built on the first call and shared from then on, so the returned reference stays valid. The
    // order also matters to nearest(), where the earlier of two equally close keys wins.
    static const QStringList all {
        QStringLiteral("chartModeCheckBox"),
        QStringLiteral("batInfoComboBox"),
        QStringLiteral("updateIntervalSpinBox"),
        QStringLiteral("displayContentComboBox"),
        QStringLiteral("wordSpacingSpinBox"),
        QStringLiteral("cpuDiyWordLineEdit"),
        QStringLiteral("memDiyWordLineEdit"),
        QStringLiteral("upNetspeedDiyWordLineEdit"),
        QStringLiteral("downNetspeedDiyWordLineEdit"),
        QStringLiteral("fontSizeSpinBox"),
        QStringLiteral("fontColorComboBox"),
        QStringLiteral("netChartCheckBox"),
        QStringLiteral("cpuChartCheckBox"),
        QStringLiteral("memChartCheckBox"),
        QStringLiteral("chartSpacingSpinBox"),
        QStringLiteral("netUpTopSpinBox"),
        QStringLiteral("netUpWidget"),
        QStringLiteral("netDownTopSpinBox"),
        QStringLiteral("netDownWidget"),
        QStringLiteral("netBorderRoundSpinBox"),
        QStringLiteral("netBorderWidget"),
        QStringLiteral("netBackgroundWidget"),
        QStringLiteral("netWidthSpinBox"),
        QStringLiteral("netHeightSpinBox"),
        QStringLiteral("cpuWorkWidget"),
        QStringLiteral("cpuBorderRoundSpinBox"),
        QStringLiteral("cpuBorderWidget"),
        QStringLiteral("cpuBackgroundWidget"),
        QStringLiteral("cpuWidthSpinBox"),
        QStringLiteral("cpuHeightSpinBox"),
        QStringLiteral("memUsedWidget"),
        QStringLiteral("memBorderRoundSpinBox"),
        QStringLiteral("memBorderWidget"),
        QStringLiteral("memBackgroundWidget"),
        QStringLiteral("memWidthSpinBox"),
        QStringLiteral("memHeightSpinBox"),
        QStringLiteral("netInterfaceComboBox"),
        QStringLiteral("netInterfaceLineEdit"),
        QStringLiteral("netScaleComboBox"),
    };
    return all;
}

// Leaves *kind untouched when it returns false, so callers must check the result before they read
// it.
bool PluginSettings::kindOf(const QString &key, Kind *kind)
{
    SettingBounds::Range range;
    // Check boxes have a number range too, so only the key's ending tells them apart. Combo boxes
    // count as integers, their value being bounded like a spin box's.
    if (SettingBounds::numberRange(key, &range)) {
        *kind = key.endsWith(QLatin1String("CheckBox")) ? Kind::CheckBox : Kind::Integer;
        return true;
    }
    // A negative length means that key is no text setting; a limit of 0 would still make it one.
    if (SettingBounds::maxTextLength(key) >= 0) {
        *kind = Kind::Text;
        return true;
    }
    if (isColourKey(key)) {
        *kind = Kind::Colour;
        return true;
    }
    return false;
}

QString PluginSettings::expected(const QString &key)
{
    Kind kind;
    if (!kindOf(key, &kind))
        return QString();
    switch (kind) {
    case Kind::Integer: {
        SettingBounds::Range range;
        // The result needs no check: kindOf() gives Integer only to a key that has a range.
        SettingBounds::numberRange(key, &range);
        return QStringLiteral("a whole number from %1 to %2").arg(range.minimum).arg(range.maximum);
    }
    case Kind::CheckBox:
        return QStringLiteral("0, 1, true or false");
    case Kind::Text:
        return QStringLiteral("a text of at most %1 characters")
            .arg(SettingBounds::maxTextLength(key));
    case Kind::Colour:
        return QStringLiteral("a colour as #rrggbb or #aarrggbb");
    }
    return QString();
}

// Writes *value only when it returns true, so a refused text leaves the caller's variant as it
// was.
bool PluginSettings::fromText(const QString &key, const QString &text, QVariant *value)
{
    Kind kind;
    if (!kindOf(key, &kind))
        return false;
    switch (kind) {
    case Kind::Integer: {
        SettingBounds::Range range;
        SettingBounds::numberRange(key, &range);
        // QString::toInt reads the C locale's digits whatever the user's is.
        bool ok = false;
        const int number = text.toInt(&ok);
        // Both ends are allowed: with a range of 200 to 10000, "200" passes and "199" does not. An
        // empty text, "2.5" or a number too large for an int already fails in toInt.
        if (!ok || number < range.minimum || number > range.maximum)
            return false;
        *value = number;
        return true;
    }
    case Kind::CheckBox:
        // Only these exact spellings count, so "True" and "yes" are refused.
        if (text == QLatin1String("1") || text == QLatin1String("true"))
            *value = true;
        else if (text == QLatin1String("0") || text == QLatin1String("false"))
            *value = false;
        else
            return false;
        return true;
    case Kind::Text:
        // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // takes two. An empty text is accepted.
        if (text.size() > SettingBounds::maxTextLength(key))
            return false;
        *value = text;
        return true;
    case Kind::Colour: {
        // Only the two forms the store keeps: QColor would also take "red",
        // "#abc" and "#rrrgggbbb", which the plug-in never writes.
        static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
        // With eight digits the alpha comes first, as QColor reads it: "#80ff0000" is a
        // half-transparent red.
        if (!hex.match(text).hasMatch())
            return false;
        *value = QColor(text);
        return true;
    }
    }
    return false;
}

QString PluginSettings::nearest(const QString &typed)
{
    QString best;
    int bestDistance = 4; // further than three edits is another word
    for (const QString &key : keys()) {
        const int edits = distance(typed, key);
        // Strictly less, so the first key in keys() wins a tie: "WidthSpinBox" is three insertions
        // from the net, cpu and mem width keys alike and gives "netWidthSpinBox". At four edits or
        // more best stays empty.
        if (edits < bestDistance) {
            bestDistance = edits;
            best = key;
        }
    }
    return best;
}
