// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QTCOMPAT_H
#define QTCOMPAT_H

// The one place where the Qt 5 / DTK 5 build (deepin 20 and 23) and the
// Qt 6 / DTK 6 build (deepin 25) differ; everything else is the same source.
#include <DGuiApplicationHelper>

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
class QEnterEvent;
#else
class QEvent;
#endif

namespace QtCompat {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
#else
using EnterEvent = QEvent;
#endif

// DTK 6 keeps the palette type a program sets in a settings store of its own
// and sets it again at the program's next start; DTK 5 keeps nothing. A host
// that keeps its theme choice itself (the preview, the tests) turns that off
// before it first asks DTK for a theme.
inline void keepPaletteTypeUnsaved()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    Dtk::Gui::DGuiApplicationHelper::setAttribute(
        Dtk::Gui::DGuiApplicationHelper::DontSaveApplicationTheme, true);
#endif
}

} // namespace QtCompat

#endif // QTCOMPAT_H
