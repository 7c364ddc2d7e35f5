// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The handle at the end of the strip: three dots that open the host menu.
// The strip takes its mouse clicks and drags (the handle lets them through);
// the handle takes the keyboard focus, opens the menu on the Menu key,
// Shift+F10, Enter or Space, and is a named button to screen readers.
#ifndef STRIPHANDLE_H
#define STRIPHANDLE_H

#include <QAbstractButton>
#include <QColor>

class StripHandle : public QAbstractButton
{
    Q_OBJECT

public:
    explicit StripHandle(QWidget *parent = nullptr);

    void setColour(const QColor &colour);
    // Dots across a horizontal strip, along a vertical one.
    void setHorizontal(bool horizontal);

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QColor dotColour;
    bool across = true;
};

#endif // STRIPHANDLE_H
