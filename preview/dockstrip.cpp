// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dockstrip.h"

#include "itemslot.h"
#include "qtcompat.h"
#include "striphandle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Arranges the item slots and the handle in a row or column, holds the window at one screen edge,
// and turns mouse gestures into signals. Changes of edge, thickness or item hints all end in
// relayout, which alone sizes and moves the window and then emits laidOut. Dragging the handle
// never changes the edge here: it emits moveRequested, and the strip moves only once setPosition
// is called.
DockStrip::DockStrip(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , box(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , handle(new StripHandle(this))
{
    setObjectName(QStringLiteral("dock-strip"));
    setWindowTitle(tr("Nimbet preview"));
    // Keeps the layout from setting size limits of its own on the window; relayout fixes the size
    // itself.
    box->setSizeConstraint(QLayout::SetNoConstraint);
    box->setSpacing(endPadding);
    box->addWidget(handle);
    // This signal brings no position, so the menu is asked for at the handle's centre.
    connect(handle, &StripHandle::menuRequested, this,
            [this] { emit hostMenuRequested(handle->mapToGlobal(handle->rect().center())); });
    relayout();
}

void DockStrip::setPosition(Dock::Position position)
{
    edge = position;
    relayout();
}

void DockStrip::setThickness(int pixels)
{
    across = pixels;
    relayout();
}

void DockStrip::setColours(const QColor &background, const QColor &dots)
{
    backgroundColour = background;
    handle->setColour(dots);
    update();
}

ItemSlot *DockStrip::findSlot(const QString &key) const
{
    for (ItemSlot *slot : itemSlots) {
        if (slot->key() == key)
            return slot;
    }
    return nullptr;
}

ItemSlot *DockStrip::slotFor(const QString &key)
{
    if (ItemSlot *slot = findSlot(key))
        return slot;
    auto *slot = new ItemSlot(key, this);
    // The handle was added first and stays last: with two slots it sits at index 2, so a third
    // slot inserted there pushes it to 3.
    box->insertWidget(itemSlots.size(), slot);
    itemSlots.append(slot);
    // A hint that changes between the plug-in's itemUpdate calls (children
    // the item shows a turn later, say) is followed when Qt reports it.
    connect(slot, &ItemSlot::layoutRequested, this, &DockStrip::followItems);
    return slot;
}

QRect DockStrip::handleRect() const
{
    return handle->geometry();
}

QRect DockStrip::availableGeometry() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// One changed slot is enough, as relayout takes the hints of all visible ones. Hidden slots are
// passed over because relayout does not take their hints, so a difference there would never
// settle.
bool DockStrip::followItems()
{
    for (const ItemSlot *slot : qAsConst(itemSlots)) {
        if (!slot->isHidden() && slot->hintChanged()) {
            relayout();
            return true;
        }
    }
    return false;
}

void DockStrip::relayout()
{
    // Laying out activates the items' layouts, which may ask for more.
    if (layingOut)
        return;
    layingOut = true;
    const bool horizontal = Dock::isHorizontal(edge);
    box->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (horizontal)
        box->setContentsMargins(endPadding, 0, endPadding, 0);
    else
        box->setContentsMargins(0, endPadding, 0, endPadding);
    handle->setFixedSize(horizontal ? QSize(handleLength, across) : QSize(across, handleLength));
    handle->setHorizontal(horizontal);

    // Each slot first takes its item's new hint; only then does the strip's
    // layout ask the slots for theirs. (Asked the other way round, the strip
    // sized itself to the item's old hint until Qt's posted layout requests
    // caught up, and the item was drawn clipped.)
    for (ItemSlot *slot : qAsConst(itemSlots)) {
        if (!slot->isHidden())
            slot->takeItemHint();
    }
    box->invalidate();
    const QSize hint = box->sizeHint();
    // Only the length comes from the layout. On a horizontal edge, one slot 100 wide gives 8 + 100
    // + 8 + 16 + 8 = 140; the thickness stays as set, whatever the items ask for.
    const QSize size = horizontal ? QSize(hint.width(), across) : QSize(across, hint.height());
    // Compared before setFixedSize, which also resizes the window.
    const bool resized = this->size() != size;
    if (minimumSize() != size || maximumSize() != size)
        setFixedSize(size);
    // Done directly because a window not yet shown gets its resize event late, and placeItem needs
    // the slots' final geometry.
    box->setGeometry(QRect(QPoint(0, 0), size));
    for (ItemSlot *slot : qAsConst(itemSlots)) {
        if (!slot->isHidden())
            slot->placeItem();
    }
    move(placement(availableGeometry(), edge, size).topLeft());
    // A new edge or size draws the strip again whole; between those, moved
    // slots and the handle repaint themselves.
    if (resized || laidOutEdge != edge)
        update();
    laidOutEdge = edge;
    // Cleared before the signal, so that a receiver may call relayout again.
    layingOut = false;
    emit laidOut();
}

// QRect's bottom and right are the last pixel inside. A 140x40 strip at the bottom of 1024x768
// from the origin gets bottom 767, so top 728, and left (1024 - 140) / 2 = 442.
QRect DockStrip::placement(const QRect &available, Dock::Position position, const QSize &size)
{
    QRect rect(QPoint(0, 0), size);
    switch (position) {
    case Dock::Top:
        rect.moveTop(available.top());
        rect.moveLeft(available.left() + (available.width() - size.width()) / 2);
        break;
    case Dock::Bottom:
        rect.moveBottom(available.bottom());
        rect.moveLeft(available.left() + (available.width() - size.width()) / 2);
        break;
    case Dock::Left:
        rect.moveLeft(available.left());
        rect.moveTop(available.top() + (available.height() - size.height()) / 2);
        break;
    case Dock::Right:
        rect.moveRight(available.right());
        rect.moveTop(available.top() + (available.height() - size.height()) / 2);
        break;
    }
    return rect;
}

// The order of the distances must match the values of Dock::Position, since the index is cast to
// it. Ties go to the earlier entry: on a 1000x800 screen at the origin, (900, 700) is 99 from both
// right and bottom, and Right wins.
Dock::Position DockStrip::nearestEdge(const QRect &screen, const QPoint &point)
{
    const int distances[] = {
        point.y() - screen.top(),    // Top
        screen.right() - point.x(),  // Right
        screen.bottom() - point.y(), // Bottom
        point.x() - screen.left(),   // Left
    };
    int nearest = 0;
    for (int index = 1; index < 4; ++index) {
        if (distances[index] < distances[nearest])
            nearest = index;
    }
    return static_cast<Dock::Position>(nearest);
}

void DockStrip::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour);
}

void DockStrip::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit hostMenuRequested(event->globalPos());
}

void DockStrip::mousePressEvent(QMouseEvent *event)
{
    // The hit test uses strip coordinates, the drag distance global ones.
    pressedOnHandle = event->button() == Qt::LeftButton && handleRect().contains(event->pos());
    dragging = false;
    pressPos = QtCompat::globalPoint(event);
    QWidget::mousePressEvent(event);
}

void DockStrip::mouseMoveEvent(QMouseEvent *event)
{
    // Once begun, a drag stays one even if the pointer comes back, so its release is not taken for
    // a click.
    if (pressedOnHandle && !dragging
        && (QtCompat::globalPoint(event) - pressPos).manhattanLength()
            >= QApplication::startDragDistance()) {
        dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void DockStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && pressedOnHandle) {
        pressedOnHandle = false;
        if (dragging) {
            dragging = false;
            unsetCursor();
            const QScreen *screen = QGuiApplication::screenAt(QtCompat::globalPoint(event));
            // A release between screens belongs to none, so the strip's own available area is used
            // instead.
            const QRect area = screen ? screen->geometry() : availableGeometry();
            const Dock::Position target = nearestEdge(area, QtCompat::globalPoint(event));
            // A drop nearest the current edge asks for nothing.
            if (target != edge)
                emit moveRequested(target);
        } else if (handleRect().contains(event->pos())) {
            emit hostMenuRequested(QtCompat::globalPoint(event));
        }
    }
    QWidget::mouseReleaseEvent(event);
}
