// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QTCOMPAT_H
#define QTCOMPAT_H

// The one place where the Qt 5 / DTK 5 build (deepin 20 and 23) and the
// Qt 6 / DTK 6 build (deepin 25) differ; everything else is the same source,
// but for how Qt reads JSON, kept in qtcompatjson.h for the JSON scanner,
// which needs Qt Core alone.
#include <DGuiApplicationHelper>

#include <QMouseEvent>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#    include <DConfig>

#    include <QThread>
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

// Where a mouse event happened on the screen, in whole pixels; Qt 6 gives it
// in fractions and deprecates the whole-pixel accessor.
inline QPoint globalPoint(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->globalPosition().toPoint();
#else
    return event->globalPos();
#endif
}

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

// DTK 6 runs its settings store on a thread of its own, started by the first
// use of its application helper, and ends it only in its static clean-up at
// the end of the process. By then the application object is gone, and what
// DTK's own clean-up queued for that thread (deleting its settings objects)
// reaches no application: a program that ends crashes now and then. A host of
// ours ends the thread while its application still exists, after DTK's clean-up
// ran. DTK 5 has no such thread.
inline void endDtkSettingsThread()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QThread *thread = Dtk::Core::DConfig::globalThread();
    thread->quit();
    thread->wait();
#endif
}

} // namespace QtCompat

#endif // QTCOMPAT_H
