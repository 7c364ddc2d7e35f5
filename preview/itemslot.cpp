// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemslot.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QWidgetItem>

ItemSlot::ItemSlot(const QString &key, QWidget *parent)
    : QWidget(parent)
    , itemKey(key)
    , box(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    setObjectName(QStringLiteral("item-") + key);
    box->setContentsMargins(0, 0, 0, 0);
}

void ItemSlot::setItemWidget(QWidget *widget)
{
    if (item == widget)
        return;
    if (item) {
        item->removeEventFilter(this);
        box->removeWidget(item);
    }
    item = widget;
    laidOutHint = QSize();
    if (!widget)
        return;
    box->addWidget(widget, 0, Qt::AlignCenter);
    widget->installEventFilter(this);
    widget->show();
}

QSize ItemSlot::itemHint() const
{
    // A fresh layout item: the slot layout's own caches the hint it saw last,
    // and the item does not tell it when only its children changed.
    return item && !item->isHidden() ? QWidgetItem(item).sizeHint() : QSize();
}

void ItemSlot::takeItemHint()
{
    if (item) {
        // Pending work of the item's own layout is done first, so that its
        // hint is final: children added to it while it is shown, which Qt
        // shows only at the next turn of the event loop (until then the
        // layout leaves them out and the item is drawn without them), and
        // children with a new font or text.
        if (QLayout *own = item->layout()) {
            const QList<QWidget *> children
                = item->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget *child : children) {
                if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)
                    && !child->isWindow() && own->indexOf(child) >= 0)
                    child->show();
            }
            own->activate();
        }
        const QSize hint = itemHint();
        if (hint != laidOutHint) {
            // Drops the hint the slot's layout holds for the item.
            item->updateGeometry();
            laidOutHint = hint;
        }
    }
    box->activate();
}

void ItemSlot::placeItem()
{
    // A resize on a layout that is not active waits for a posted request;
    // until then the item would be drawn at its old size.
    box->activate();
    box->setGeometry(rect());
    if (item && item->layout())
        item->layout()->activate();
}

bool ItemSlot::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        emit layoutRequested();
    return handled;
}

bool ItemSlot::eventFilter(QObject *watched, QEvent *event)
{
    // Told before the item lays itself out; whoever follows the hint
    // activates the item's layout first (takeItemHint).
    if (watched == item && event->type() == QEvent::LayoutRequest)
        emit layoutRequested();
    return QWidget::eventFilter(watched, event);
}

void ItemSlot::enterEvent(QtCompat::EnterEvent *event)
{
    QWidget::enterEvent(event);
    emit hovered(itemKey);
}

void ItemSlot::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit left(itemKey);
}

void ItemSlot::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit contextMenuRequested(itemKey, event->globalPos());
}
