// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The place of one plug-in item in the strip. The item widget sits centred in
// it; the plug-in's widget may let mouse events pass (the dock expects that),
// so hovering and the context menu are taken here.
#ifndef ITEMSLOT_H
#define ITEMSLOT_H

#include "qtcompat.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QBoxLayout;

class ItemSlot : public QWidget
{
    Q_OBJECT

public:
    ItemSlot(const QString &key, QWidget *parent = nullptr);

    QString key() const { return itemKey; }

    void setItemWidget(QWidget *widget);
    QWidget *itemWidget() const { return item; }

    // The size the item asks for now, as a layout would give it; empty
    // without an item.
    QSize itemHint() const;
    // Whether that differs from the size the slot was last laid out for.
    bool hintChanged() const { return itemHint() != laidOutHint; }
    // Brings the slot's layout and the item's own up to the item's current
    // hint at once, rather than on Qt's posted layout requests.
    void takeItemHint();
    // Gives the item its place in the slot's current geometry now.
    void placeItem();

signals:
    void hovered(const QString &key);
    void left(const QString &key);
    void contextMenuRequested(const QString &key, const QPoint &globalPos);
    // The item's layout or the slot's was asked to redo itself: the item's
    // size hint may have changed, outside any itemUpdate call.
    void layoutRequested();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QtCompat::EnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString itemKey;
    QPointer<QWidget> item;
    QBoxLayout *box;
    QSize laidOutHint;
};

#endif // ITEMSLOT_H
