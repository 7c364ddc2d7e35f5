// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemlayout.h"

#include <QWidget>

// Skips relayout requests that would change nothing. Each setGeometry() lets QBoxLayout place the
// items, then stores a snapshot of what it placed them by; invalidate() takes a fresh snapshot and
// passes the request to QBoxLayout only if the two differ or no placement is on record.
ItemLayout::ItemLayout(Direction direction, QWidget *parent)
    : QBoxLayout(direction, parent)
{ }

bool ItemLayout::Placed::operator==(const Placed &other) const
{
    return item == other.item && empty == other.empty && hint == other.hint
        && minimum == other.minimum && maximum == other.maximum && expanding == other.expanding
        && alignment == other.alignment && heightForWidth == other.heightForWidth
        && stretch == other.stretch;
}

bool ItemLayout::State::operator==(const State &other) const
{
    // The item lists compare in order, so adding, removing or reordering an item counts as a
    // change.
    return items == other.items && direction == other.direction && spacing == other.spacing
        && margins == other.margins && constraint == other.constraint
        && layoutDirection == other.layoutDirection;
}

ItemLayout::State ItemLayout::current() const
{
    State state;
    state.direction = direction();
    state.spacing = spacing();
    state.margins = contentsMargins();
    state.constraint = sizeConstraint();
    const QWidget *owner = parentWidget();
    // A layout without a parent widget has no direction to ask for and counts as left to right.
    state.layoutDirection = owner ? owner->layoutDirection() : Qt::LeftToRight;
    const int n = count();
    state.items.reserve(n);
    for (int i = 0; i < n; ++i) {
        QLayoutItem *item = itemAt(i);
        state.items.append({ item, item->isEmpty(), item->sizeHint(), item->minimumSize(),
                             item->maximumSize(), item->expandingDirections(), item->alignment(),
                             item->hasHeightForWidth(), stretch(i) });
    }
    return state;
}

void ItemLayout::invalidate()
{
    // Asked while being torn down, or before anything was placed, the
    // request is always passed on.
    if (hasPlaced && current() == placed) {
        ++skipped;
        return;
    }
    // Until the next setGeometry() requests pass uncompared: if a hint goes from 40 to 50 and back
    // before then, QBoxLayout still hears of both changes.
    hasPlaced = false;
    ++passed;
    QBoxLayout::invalidate();
}

void ItemLayout::setGeometry(const QRect &rect)
{
    QBoxLayout::setGeometry(rect);
    placed = current();
    hasPlaced = true;
}
