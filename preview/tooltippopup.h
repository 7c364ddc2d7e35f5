// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window the dock shows an item's tooltip widget in, beside the item on
// the side away from the screen edge. It follows the size the tooltip widget
// gives itself.
#ifndef TOOLTIPPOPUP_H
#define TOOLTIPPOPUP_H

#include "dockconstants.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QBoxLayout;

class TooltipPopup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int gap = 8;    // between the strip and the popup
    static constexpr int margin = 6; // around the tooltip widget

    explicit TooltipPopup(QWidget *parent = nullptr);

    // Shows content for the item key, beside anchor (the item's place on
    // screen, in global coordinates) of a strip at position.
    void showFor(const QString &key, QWidget *content, const QRect &anchor, const QRect &strip,
                 Dock::Position position);
    // Keeps the shown popup beside its item after the strip moved or resized.
    void moveBeside(const QRect &anchor, const QRect &strip, Dock::Position position);
    QString key() const { return itemKey; }
    QWidget *content() const { return shown; }

    void setColours(const QColor &background, const QColor &border, const QColor &text);

    static QRect placement(const QRect &anchor, const QRect &strip, Dock::Position position,
                           const QSize &size, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QString itemKey;
    QPointer<QWidget> shown;
    QBoxLayout *box;
    QRect anchorRect;
    QRect stripRect;
    Dock::Position edge = Dock::Bottom;
    QColor backgroundColour;
    QColor borderColour;
};

#endif // TOOLTIPPOPUP_H
