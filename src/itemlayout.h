// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef ITEMLAYOUT_H
#define ITEMLAYOUT_H

#include <QBoxLayout>
#include <QVector>

// The item's row or column of labels and charts. A label asks its layout to
// be redone on every new text, and a redone layout asks the same of the
// dock's around it, although most new figures take exactly the room the old
// ones did. This layout is redone only when something it places by has
// changed since it last placed its items: an item's hints, limits or
// visibility, the spacing, margins or direction.
class ItemLayout : public QBoxLayout
{
public:
    explicit ItemLayout(Direction direction, QWidget *parent = nullptr);

    void invalidate() override;
    void setGeometry(const QRect &rect) override;

    // How often a request to redo the layout was passed on, and how often
    // it was let go because nothing had changed.
    int invalidations() const { return passed; }
    int invalidationsSkipped() const { return skipped; }

private:
    struct Placed
    {
        QLayoutItem *item;
        bool empty;
        QSize hint;
        QSize minimum;
        QSize maximum;
        Qt::Orientations expanding;
        Qt::Alignment alignment;
        bool heightForWidth;
        int stretch;

        bool operator==(const Placed &other) const;
    };
    struct State
    {
        QVector<Placed> items;
        Direction direction;
        int spacing;
        QMargins margins;
        SizeConstraint constraint;
        Qt::LayoutDirection layoutDirection;

        bool operator==(const State &other) const;
    };
    State current() const;

    State placed;
    bool hasPlaced = false;
    int passed = 0;
    int skipped = 0;
};

#endif // ITEMLAYOUT_H
