// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tooltippopup.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// Shows a borrowed widget in a frameless window beside a dock item and keeps it there. The item's
// and strip's rectangles and the dock edge are remembered on each showFor() or moveBeside(), and
// place() works out the position from them and the current size. Because the layout ties the
// window's size to the content, a content change arrives as a resize event, which places the
// window again from the same remembered values. placement() holds the geometry alone and depends
// on nothing but its arguments.
TooltipPopup::TooltipPopup(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
    , box(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    setObjectName(QStringLiteral("tooltip-popup"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    box->setContentsMargins(margin, margin, margin, margin);
    // The tooltip widget fixes its own size to its text; the popup follows it.
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void TooltipPopup::setColours(const QColor &background, const QColor &border, const QColor &text)
{
    backgroundColour = background;
    borderColour = border;
    // Tooltip widgets paint their text with the bright-text role.
    QPalette colours = palette();
    colours.setColor(QPalette::BrightText, text);
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    update();
}

void TooltipPopup::showFor(const QString &key, QWidget *content, const QRect &anchor,
                           const QRect &strip, Dock::Position position)
{
    itemKey = key;
    anchorRect = anchor;
    stripRect = strip;
    edge = position;
    if (shown != content) {
        // The guarded pointer is null if the former widget was deleted elsewhere. One that still
        // exists is only hidden, not deleted, and stays a child of the popup.
        if (shown) {
            box->removeWidget(shown);
            shown->hide();
        }
        shown = content;
        if (content->parentWidget() != this)
            content->setParent(this);
        box->addWidget(content);
    }
    // The order matters: a layout leaves hidden widgets out, and setParent() hides the one it
    // moves, so the content is shown before the size is worked out. place() needs that size, and
    // showing the popup last lets it appear already in position.
    content->show();
    box->activate();
    adjustSize();
    place();
    show();
}

QRect TooltipPopup::placement(const QRect &anchor, const QRect &strip, Dock::Position position,
                              const QSize &size, const QRect &screen)
{
    // gap whole pixels between strip and popup; centred on the item along it.
    QRect rect(QPoint(0, 0), size);
    if (Dock::isHorizontal(position)) {
        // An anchor at x 100, 40 wide, with a popup 200 wide gives 100 + 20 - 100 = 20. At x 10
        // the result is -70, which a screen starting at 0 raises to 0. The outer qMax makes a
        // popup wider than the screen start at its left edge.
        int left = anchor.x() + anchor.width() / 2 - size.width() / 2;
        if (!screen.isEmpty())
            left = qMax(screen.x(), qMin(left, screen.x() + screen.width() - size.width()));
        // With the strip at y 1040 and a popup 60 high, a bottom dock gives 1040 - 8 - 60 = 972.
        // Top and any unnamed position go below the strip.
        const int top = position == Dock::Bottom ? strip.y() - gap - size.height()
                                                 : strip.y() + strip.height() + gap;
        rect.moveTopLeft(QPoint(left, top));
    } else {
        int top = anchor.y() + anchor.height() / 2 - size.height() / 2;
        if (!screen.isEmpty())
            top = qMax(screen.y(), qMin(top, screen.y() + screen.height() - size.height()));
        const int left = position == Dock::Right ? strip.x() - gap - size.width()
                                                 : strip.x() + strip.width() + gap;
        rect.moveTopLeft(QPoint(left, top));
    }
    return rect;
}

void TooltipPopup::place()
{
    const QScreen *screen = QGuiApplication::screenAt(anchorRect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the empty rectangle turns the clamping in placement() off.
    const QRect area = screen ? screen->geometry() : QRect();
    move(placement(anchorRect, stripRect, edge, size(), area).topLeft());
}

void TooltipPopup::moveBeside(const QRect &anchor, const QRect &strip, Dock::Position position)
{
    anchorRect = anchor;
    stripRect = strip;
    edge = position;
    place();
}

void TooltipPopup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new text resizes the tooltip widget, and with it the popup: keep the
    // popup centred on its item.
    place();
}

void TooltipPopup::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour);
    painter.setPen(borderColour);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so without the
    // adjustment the right and bottom borders would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
