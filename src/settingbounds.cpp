// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingbounds.h"

#include <cmath>

namespace SettingBounds {

namespace {

struct NumberKey
{
    const char *key;
    Range range;
};

// As the settings dialog's form sets them up.
constexpr NumberKey numberKeys[] = {
    { "chartModeCheckBox", { 0, 1 } },
    { "batInfoComboBox", { 0, 1 } },
    { "updateIntervalSpinBox", { 200, 10000 } },
    { "displayContentComboBox", { 0, 2 } },
    { "wordSpacingSpinBox", { 1, 50 } },
    { "fontSizeSpinBox", { 5, 20 } },
    { "fontColorComboBox", { 0, 2 } },
    { "netChartCheckBox", { 0, 1 } },
    { "cpuChartCheckBox", { 0, 1 } },
    { "memChartCheckBox", { 0, 1 } },
    { "chartSpacingSpinBox", { 1, 50 } },
    { "netUpTopSpinBox", { 100, 1024000 } },
    { "netDownTopSpinBox", { 100, 1024000 } },
    { "netBorderRoundSpinBox", { 0, 99 } },
    { "netWidthSpinBox", { 5, 100 } },
    { "netHeightSpinBox", { 5, 100 } },
    { "cpuBorderRoundSpinBox", { 0, 99 } },
    { "cpuWidthSpinBox", { 5, 100 } },
    { "cpuHeightSpinBox", { 5, 100 } },
    { "memBorderRoundSpinBox", { 0, 99 } },
    { "memWidthSpinBox", { 5, 100 } },
    { "memHeightSpinBox", { 5, 100 } },
    { "netInterfaceComboBox", { 0, 2 } },
    { "netScaleComboBox", { 0, 1 } },
};

struct TextKey
{
    const char *key;
    int length;
};

constexpr TextKey textKeys[] = {
    { "cpuDiyWordLineEdit", 50 },
    { "memDiyWordLineEdit", 50 },
    { "upNetspeedDiyWordLineEdit", 50 },
    { "downNetspeedDiyWordLineEdit", 50 },
    // The kernel's names have at most 15 bytes (IFNAMSIZ less the end).
    { "netInterfaceLineEdit", 15 },
};

bool isCheckBox(const QString &key)
{
    return key.endsWith(QLatin1String("CheckBox"));
}

QVariant boundedNumber(const QString &key, const Range &range, const QVariant &stored,
                       const QVariant &fallback)
{
    bool ok = false;
    const double number = stored.toDouble(&ok);
    if (!ok || std::isnan(number))
        return fallback;
    if (number < range.minimum || number > range.maximum) {
        if (isCheckBox(key))
            return 1;
        return number < range.minimum ? range.minimum : range.maximum;
    }
    // Inside the range, toInt cannot overflow, and what it gives readers is
    // within the range too: the value stays in the kind the store gave it.
    stored.toInt(&ok);
    if (ok)
        return stored;
    // A number readers cannot take as an int, such as the text "1e3".
    return int(std::lround(number));
}

} // namespace

bool numberRange(const QString &key, Range *range)
{
    for (const NumberKey &entry : numberKeys) {
        if (key == QLatin1String(entry.key)) {
            *range = entry.range;
            return true;
        }
    }
    return false;
}

int maxTextLength(const QString &key)
{
    for (const TextKey &entry : textKeys) {
        if (key == QLatin1String(entry.key))
            return entry.length;
    }
    return -1;
}

QVariant bounded(const QString &key, const QVariant &stored, const QVariant &fallback)
{
    Range range;
    if (numberRange(key, &range))
        return boundedNumber(key, range, stored, fallback);
    const int length = maxTextLength(key);
    if (length < 0 || stored.userType() != QMetaType::QString)
        return stored;
    QString text = stored.toString();
    if (text.size() <= length)
        return stored;
    text.truncate(text.at(length - 1).isHighSurrogate() ? length - 1 : length);
    return text;
}

} // namespace SettingBounds
