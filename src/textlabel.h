// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TEXTLABEL_H
#define TEXTLABEL_H

#include <QLabel>
#include <QPointer>

#include <memory>

class QTextLayout;

// A label that lays its text out once per change, for its size hints and its
// painting alike. QLabel measures a text three times for its hints and shapes
// it once more in every paint; for unwrapped plain text in a pixel-sized font
// all of that comes out of one kept layout, placed line by line as QLabel
// places it, so that what is drawn is QLabel's own picture. Anything else
// (wrapping, rich text, a frame, an indent, a buddy, a pixmap, a minimum
// size, no text, tabs, right-to-left script, decorated fonts, style sheets
// that depend on the label's state) is left to QLabel.
class TextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TextLabel(QWidget *parent = nullptr);
    ~TextLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Given less width than its text needs, the label draws the text in the
    // largest smaller pixel size that fits, down to pixels; 0, the default,
    // draws it cut as QLabel does. The size hint stays the text's own, so
    // that a wider place gets the usual size back; the minimum width is what
    // the text needs at the smallest size. Only text the label lays out
    // itself (see above) is fitted.
    void setMinimumFitPixelSize(int pixels);
    int minimumFitPixelSize() const { return fitMinimum; }
    // A label whose text is drawn in the same size as this one's while both
    // are shown: the smaller of the two that fit, so that the item's two
    // labels do not differ. Each names the other; null for none.
    void setFitPartner(TextLabel *label);
    // The pixel size of the last paint that drew the label's own layout.
    int drawnPixelSize() const { return drawnPixels; }

    // Times the text was laid out by this label since it was made; QLabel's
    // own layouts, where it keeps them, are not counted.
    int layoutsMade() const { return layouts; }
    // Paints that drew that layout rather than handing over to QLabel.
    int ownPaints() const { return paints; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool measuresOwnText() const;
    bool drawsOwnText() const;
    // The layout of the current text, made if it is missing or stale; null
    // where the text is QLabel's to handle.
    const QTextLayout *shaped() const;
    // The largest pixel size, up to the font's own, in which the text fits
    // width; the font's own where it is not fitted.
    int fittingPixelSize(qreal width) const;
    // The size the partner asks for, or 0 where it has none to ask.
    int partnerPixelSize() const;
    // The text laid out in pixels: shaped() at the font's own size.
    const QTextLayout *layoutAt(int pixels) const;
    QTextLayout *scratchLayout() const;
    void resetFit() const;
    qreal textWidth() const;
    QSize textSize() const;
    bool sheetIsStateless() const;

    mutable std::unique_ptr<QTextLayout> layout;
    mutable QString layoutText;
    mutable int layoutFlags = 0;
    mutable bool layoutUsable = false; // no tab, no right-to-left script
    mutable qreal layoutWidth = 0;
    mutable qreal layoutLeading = 0;
    mutable QSize layoutSize;
    mutable int layouts = 0;
    int paints = 0;
    mutable int sheetVerdict = -1; // -1 unknown, 0 state-dependent, 1 stateless
    int fitMinimum = 0;
    QPointer<TextLabel> partner;
    mutable std::unique_ptr<QTextLayout> fittedLayout;
    mutable qreal fittingFor = -1; // the width fittingSize was found for
    mutable int fittingSize = 0;
    int drawnPixels = 0;
    int lastFitting = 0; // the size the text itself fitted at the last paint
};

#endif // TEXTLABEL_H
