// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menudescription.h"

#include <QActionGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>

// Translates the plug-in's JSON into a plain list of entries, and that list into a QMenu. Parsing
// never fails outright: missing or mistyped values fall back to defaults, and unusable input
// leaves the list empty, which callers test with isEmpty(). The menu carries ids and states but no
// connections, so the caller wires up the actions.
MenuDescription MenuDescription::fromJson(const QString &json)
{
    MenuDescription menu;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return menu;
    const QJsonObject root = document.object();
    menu.checkable = root.value(QStringLiteral("checkableMenu")).toBool(false);
    menu.singleCheck = root.value(QStringLiteral("singleCheck")).toBool(false);
    const QJsonArray items = root.value(QStringLiteral("items")).toArray();
    for (const QJsonValue &item : items) {
        const QJsonObject object = item.toObject();
        Entry entry;
        entry.id = object.value(QStringLiteral("itemId")).toString();
        if (entry.id.isEmpty())
            continue;
        entry.text = object.value(QStringLiteral("itemText")).toString();
        // A missing "isActive" leaves the entry enabled, while the other flags default to false.
        entry.active = object.value(QStringLiteral("isActive")).toBool(true);
        entry.checked = object.value(QStringLiteral("checked")).toBool(false);
        menu.entries.append(entry);
    }
    return menu;
}

std::unique_ptr<QMenu> MenuDescription::createMenu(QWidget *parent) const
{
    auto menu = std::make_unique<QMenu>(parent);
    QActionGroup *group = nullptr;
    // "singleCheck" has no effect without "checkableMenu". The group is a child of the menu and is
    // deleted with it.
    if (checkable && singleCheck) {
        group = new QActionGroup(menu.get());
        group->setExclusive(true);
    }
    for (const Entry &entry : entries) {
        QAction *action = menu->addAction(entry.text);
        action->setData(entry.id);
        action->setEnabled(entry.active);
        if (checkable) {
            // Must come before setChecked(), which QAction ignores while the action is not
            // checkable.
            action->setCheckable(true);
            action->setChecked(entry.checked);
        }
        if (group)
            group->addAction(action);
    }
    return menu;
}
