// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SETTINGS_H
#define SETTINGS_H

#include <QMap>
#include <QString>
#include <QVariant>

// The plug-in's whole configuration. Keys are the object names of the settings
// dialog's editor widgets. A value's kind depends on where it came from (the
// defaults' integers and colours, the store's doubles, booleans and strings, the
// dialog's booleans), so every reader converts.
using Settings = QMap<QString, QVariant>;

#endif // SETTINGS_H
