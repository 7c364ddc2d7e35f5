// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An item's context menu as the plug-in describes it in JSON:
//   {"checkableMenu": bool, "singleCheck": bool,
//    "items": [{"itemId": "...", "itemText": "...", "isActive": bool, "checked": bool}, ...]}
#ifndef MENUDESCRIPTION_H
#define MENUDESCRIPTION_H

#include <QList>
#include <QString>

#include <memory>

class QMenu;
class QWidget;

class MenuDescription
{
public:
    struct Entry
    {
        QString id;
        QString text;
        bool active = true;
        bool checked = false;
    };

    // Anything that is not a JSON object with an "items" array gives an empty
    // menu; entries without an id are left out, since choosing them could not
    // be reported back.
    static MenuDescription fromJson(const QString &json);

    bool isEmpty() const { return entries.isEmpty(); }

    // One action per entry, its id in QAction::data(); checkable entries when
    // the menu is checkable, mutually exclusive ones when it is single-check.
    std::unique_ptr<QMenu> createMenu(QWidget *parent = nullptr) const;

    bool checkable = false;
    bool singleCheck = false;
    QList<Entry> entries;
};

#endif // MENUDESCRIPTION_H
