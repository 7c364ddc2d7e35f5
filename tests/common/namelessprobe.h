// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Watches what Qt asks accessibility factories about, as the dock's own
// factory does: the dock logs "accessibleFactory()Class: X cannot access" for
// every widget it is asked about while that widget has no accessible name.
// Qt asks once per widget, at the widget's first accessibility event (a value
// or text being set, the widget being shown), and keeps the answer, so a name
// given after that comes too late for the dock.
// Some widgets announce themselves only while accessibility is active (a tab
// bar its new tabs, as they are added), as it is in a desktop session whose
// accessibility bus is up: the probe switches it on while it watches.
#ifndef NAMELESSPROBE_H
#define NAMELESSPROBE_H

#include <private/qguiapplication_p.h>
#include <QAccessible>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

class NamelessProbe
{
public:
    NamelessProbe()
    {
        Q_ASSERT(!active);
        active = this;
        QAccessible::installFactory(&NamelessProbe::factory);
        platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        Q_ASSERT(platform);
        wasActive = platform->isActive();
        platform->setActive(true);
    }
    ~NamelessProbe()
    {
        platform->setActive(wasActive);
        QAccessible::removeFactory(&NamelessProbe::factory);
        active = nullptr;
    }
    NamelessProbe(const NamelessProbe &) = delete;
    NamelessProbe &operator=(const NamelessProbe &) = delete;

    // The widgets among `widgets` that were asked about without a name, as
    // "className objectName" lines.
    QStringList askedWithoutName(const QList<QWidget *> &widgets) const
    {
        QStringList found;
        for (QWidget *widget : widgets) {
            if (nameless.contains(widget))
                found << QStringLiteral("%1 %2").arg(
                    QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        }
        return found;
    }

    // Every widget Qt asked about, named or not.
    bool asked(QWidget *widget) const { return seen.contains(widget); }

private:
    static QAccessibleInterface *factory(const QString &className, QObject *object)
    {
        Q_UNUSED(className);
        if (active && object && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (!active->seen.contains(widget)) {
                active->seen.insert(widget);
                // A later widget may be made at the same address.
                QObject::connect(widget, &QObject::destroyed, [](QObject *gone) {
                    if (active) {
                        active->seen.remove(gone);
                        active->nameless.remove(gone);
                    }
                });
            }
            if (widget->accessibleName().isEmpty())
                active->nameless.insert(widget);
        }
        // Qt's own interfaces answer; this only watches.
        return nullptr;
    }

    static inline NamelessProbe *active = nullptr;
    QPlatformAccessibility *platform = nullptr;
    bool wasActive = false;
    QSet<QObject *> seen;
    QSet<QObject *> nameless;
};

#endif // NAMELESSPROBE_H
