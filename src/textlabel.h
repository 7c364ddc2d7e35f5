// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TEXTLABEL_H
#define TEXTLABEL_H

#include <QHash>
#include <QLabel>

// A label whose size hints take at most one text layout instead of QLabel's
// three. QLabel measures its text for the preferred size, the single-line
// height and the narrowest width; for unwrapped plain text all three come out
// the same, so the text is measured once, and the sizes of the texts seen
// lately are kept until the font, alignment or style changes. Anything else
// (wrapping, rich text, a frame, an indent, a buddy, a pixmap, a minimum
// size, no text) is left to QLabel. Painting is QLabel's own.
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

    // Enough for the texts an idle to busy machine cycles through.
    static constexpr int maxMeasuredTexts = 256;
    mutable QHash<QString, QSize> measuredSizes;
    mutable QFont measuredFont;
    mutable int measuredFlags = 0;
    mutable bool measured = false;
};

#endif // TEXTLABEL_H
