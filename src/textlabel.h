// SPDX-FileCopyrightText: 2026 Nimbet maintainers
// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef TEXTLABEL_H
#define TEXTLABEL_H

#include <QLabel>

// A label whose size hints take one text layout instead of QLabel's three.
// QLabel measures its text for the preferred size, the single-line height and
// the narrowest width; for unwrapped plain text all three come out the same,
// so the measurement is made once and kept until the text, font or style
// changes. Anything else (wrapping, rich text, a frame, an indent, a buddy,
// a pixmap, a minimum size, no text) is left to QLabel.
class TextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TextLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    bool measuresOwnText() const;
    QSize textSize() const;

    mutable QString measuredText;
    mutable QFont measuredFont;
    mutable QSize measuredSize;
    mutable bool measured = false;
};

#endif // TEXTLABEL_H
