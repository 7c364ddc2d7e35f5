// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "striphandle.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

StripHandle::StripHandle(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("handle"));
    setAccessibleName(tr("Preview menu"));
    setAccessibleDescription(tr("Moves the strip, switches the plug-in off or on, chooses the "
                                "theme, opens the plug-in's own menu, quits"));
    setFocusPolicy(Qt::StrongFocus);
    // Pressed with the mouse, the strip opens the menu or drags the strip
    // away; a click here would open the menu at the end of every drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Space, and a screen reader's press action.
    connect(this, &QAbstractButton::clicked, this, &StripHandle::menuRequested);
}

void StripHandle::setColour(const QColor &colour)
{
    dotColour = colour;
    update();
}

void StripHandle::setHorizontal(bool horizontal)
{
    if (across == horizontal)
        return;
    across = horizontal;
    update();
}

void StripHandle::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        // Where the keyboard is: a ring in the dots' colour.
        painter.setPen(QPen(dotColour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColour);
    const QPointF centre = QRectF(rect()).center();
    for (int step = -1; step <= 1; ++step) {
        const QPointF offset = across ? QPointF(0, step * 6) : QPointF(step * 6, 0);
        painter.drawEllipse(centre + offset, 1.5, 1.5);
    }
}

void StripHandle::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool opens = (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
        || ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && modifiers == Qt::NoModifier);
    if (!opens) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    event->accept();
    emit menuRequested();
}

void StripHandle::contextMenuEvent(QContextMenuEvent *event)
{
    // Only the keyboard's reach here; the mouse's go to the strip.
    event->accept();
    emit menuRequested();
}
