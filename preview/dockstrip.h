// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock-like window: a strip along one screen edge holding the items, with
// a handle at its end that opens the host menu when clicked (or from the
// keyboard, see StripHandle) and moves the strip to another edge when dragged
// there.
#ifndef DOCKSTRIP_H
#define DOCKSTRIP_H

#include "dockconstants.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>

class QBoxLayout;
class ItemSlot;
class StripHandle;

class DockStrip : public QWidget
{
    Q_OBJECT

public:
    // Room left along the strip before the first and after the last part.
    static constexpr int endPadding = 8;
    static constexpr int handleLength = 16;

    explicit DockStrip(QWidget *parent = nullptr);

    Dock::Position position() const { return edge; }
    void setPosition(Dock::Position position);
    int thickness() const { return across; }
    void setThickness(int pixels);
    void setColours(const QColor &background, const QColor &dots);
    QColor background() const { return backgroundColour; }

    // The slot for an item key, made on first use, in the order of first use.
    ItemSlot *slotFor(const QString &key);
    ItemSlot *findSlot(const QString &key) const;
    QList<ItemSlot *> itemSlotList() const { return itemSlots; }
    QRect handleRect() const;
    StripHandle *handleButton() const { return handle; }

    // Sizes the strip to its visible items and puts it at its edge of the
    // screen, centred along it.
    void relayout();
    // Relayouts only when an item's size hint changed since the last layout;
    // returns whether it did.
    bool followItems();

    static QRect placement(const QRect &available, Dock::Position position, const QSize &size);
    static Dock::Position nearestEdge(const QRect &screen, const QPoint &point);

signals:
    void hostMenuRequested(const QPoint &globalPos);
    void moveRequested(Dock::Position position);
    // After every layout, with the items in their new places.
    void laidOut();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect availableGeometry() const;

    Dock::Position edge = Dock::Bottom;
    int across = 40;
    QColor backgroundColour;
    QBoxLayout *box;
    StripHandle *handle;
    QList<ItemSlot *> itemSlots;
    Dock::Position laidOutEdge = Dock::Bottom;
    bool layingOut = false;
    bool pressedOnHandle = false;
    bool dragging = false;
    QPoint pressPos;
};

#endif // DOCKSTRIP_H
