// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef THEMESWITCH_H
#define THEMESWITCH_H

#include "qtcompat.h"

#include <DGuiApplicationHelper>

#include <QSignalSpy>
#include <QTest>

// Switches the desktop theme as the desktop would and waits until DTK has told
// its listeners: DTK 5 emits themeTypeChanged at once, DTK 6 through the event
// loop. False when the theme did not become `type` or nobody was told.
inline bool switchTheme(Dtk::Gui::DGuiApplicationHelper::ColorType type)
{
    using Dtk::Gui::DGuiApplicationHelper;
    // A test's theme is its own, not one to keep for the next run.
    QtCompat::keepPaletteTypeUnsaved();
    DGuiApplicationHelper *helper = DGuiApplicationHelper::instance();
    const bool changes = helper->themeType() != type;
    QSignalSpy told(helper, &DGuiApplicationHelper::themeTypeChanged);
    helper->setPaletteType(type);
    if (helper->themeType() != type)
        return false;
    if (changes && told.isEmpty() && !told.wait(5000))
        return false;
    // What else the change queued (palette events) is delivered too.
    QCoreApplication::processEvents();
    return true;
}

#endif // THEMESWITCH_H
