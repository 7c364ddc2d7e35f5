// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The ranges the settings dialog allows, applied to what a store holds. Any
// program of the user can write the dock's key, and a font size of 10,000 or a
// spacing of INT_MAX makes Qt's layout hang or allocate gigabytes inside the
// dock's process; the dialog itself never produces such values.
#ifndef SETTINGBOUNDS_H
#define SETTINGBOUNDS_H

#include <QString>
#include <QVariant>

namespace SettingBounds {

struct Range
{
    int minimum;
    int maximum;
};

// The range the dialog's editor for `key` allows: a spin box's range, a combo
// box's indices, 0 to 1 for a check box. False for a key without a number
// (texts, colours, keys the dialog does not know).
bool numberRange(const QString &key, Range *range);

// The longest text the dialog's editor for `key` accepts, or -1 for a key
// without one.
int maxTextLength(const QString &key);

// What the plug-in uses for a stored value. A number inside its key's range,
// in whatever kind the store gave it, is returned as it is; a number outside
// it becomes the nearest end of the range as an int, except for a check box,
// which readers take as on for any number other than 0, so it becomes 1. A
// value that is no number at all (a word, an object, a colour) gives
// `fallback`, the key's default. A text longer than its editor accepts is cut
// to that length (never inside a surrogate pair); colours are returned as
// they are.
QVariant bounded(const QString &key, const QVariant &stored, const QVariant &fallback);

} // namespace SettingBounds

#endif // SETTINGBOUNDS_H
