#include "itemslot.h"

#include <QBoxLayout>
#include <QContextMenuEvent>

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
    if (item)
        box->removeWidget(item);
    item = widget;
    if (!widget)
        return;
    box->addWidget(widget, 0, Qt::AlignCenter);
    widget->show();
}

void ItemSlot::enterEvent(QEvent *event)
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
