// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textlabel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace {

// Text whose order on screen bidirectional analysis could change. QLabel
// measures without that analysis and paints with it, so only text it cannot
// touch is laid out once for both.
bool mayReorder(uint codePoint)
{
    switch (QChar::direction(codePoint)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDF:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// Whether a style sheet picks rules by the widget's state (":hover",
// ":disabled", ...): the colours QLabel paints with then depend on the moment,
// not only on the palette the sheet set. Selectors are what stands outside
// braces.
bool selectsByState(const QString &sheet)
{
    int depth = 0;
    for (const QChar ch : sheet) {
        if (ch == QLatin1Char('{'))
            ++depth;
        else if (ch == QLatin1Char('}'))
            depth = qMax(0, depth - 1);
        else if (depth == 0 && ch == QLatin1Char(':'))
            return true;
    }
    return false;
}

// Lines start on whole pixels, one leading apart, and are never wrapped.
// Returns the widest line's width; height gets the lines' height.
qreal layOutLines(QTextLayout *layout, qreal *height)
{
    const qreal leading = QFontMetricsF(layout->font()).leading();
    qreal bottom = -leading;
    qreal width = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(0x01000000);
        bottom = qCeil(bottom + leading);
        line.setPosition(QPointF(0, bottom));
        bottom += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
    }
    layout->endLayout();
    *height = bottom;
    return width;
}

} // namespace

TextLabel::TextLabel(QWidget *parent)
    : QLabel(parent)
{ }

TextLabel::~TextLabel() = default;

bool TextLabel::measuresOwnText() const
{
    // QLabel keeps the minimum size its hints were last computed with, and
    // measures an empty label as one average character. A point-sized font
    // is resolved for the screen's resolution when painted but not when
    // measured, which a single layout cannot be both.
    if (wordWrap() || indent() >= 0 || frameWidth() != 0 || buddy() || text().isEmpty()
        || minimumWidth() > 0 || minimumHeight() > 0 || font().pixelSize() <= 0)
        return false;
    if (!pixmap(Qt::ReturnByValue).isNull())
        return false;
    if (textInteractionFlags() & ~Qt::LinksAccessibleByMouse)
        return false;
    // Right alignment also takes the width of leading spaces into account,
    // and justified text is stretched: both are QLabel's.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal != Qt::AlignLeft && horizontal != Qt::AlignHCenter)
        return false;
    switch (textFormat()) {
    case Qt::PlainText:
        break;
    case Qt::AutoText:
        if (Qt::mightBeRichText(text()))
            return false;
        break;
    default:
        return false;
    }
    return shaped() != nullptr;
}

bool TextLabel::drawsOwnText() const
{
    // A disabled label's text is etched or dithered by some styles; an
    // underline or strike-out is drawn after all lines, over them.
    const QFont shown = font();
    return isEnabled() && !shown.underline() && !shown.overline() && !shown.strikeOut()
        && measuresOwnText() && sheetIsStateless();
}

bool TextLabel::sheetIsStateless() const
{
    if (sheetVerdict < 0) {
        bool stateless = true;
        if (style()->inherits("QStyleSheetStyle")) {
            stateless = !selectsByState(qApp->styleSheet());
            for (const QWidget *each = this; each && stateless; each = each->parentWidget())
                stateless = !selectsByState(each->styleSheet());
        }
        sheetVerdict = stateless ? 1 : 0;
    }
    return sheetVerdict == 1;
}

const QTextLayout *TextLabel::shaped() const
{
    const QString shown = text();
    if (layout && layoutText == shown)
        return layoutUsable ? layout.get() : nullptr;

    layoutText = shown;
    layoutUsable = false;
    // As QLabel lays plain text out: a line break starts a new line, a
    // carriage return is a space. Tabs expand to stops only in some
    // alignments, and the character that separates length variants picks one
    // by the space offered: those texts are QLabel's.
    QString laid = shown;
    for (int i = 0; i < laid.size(); ++i) {
        const QChar ch = laid.at(i);
        if (ch == QLatin1Char('\n')) {
            laid[i] = QChar::LineSeparator;
        } else if (ch == QLatin1Char('\r')) {
            laid[i] = QLatin1Char(' ');
        } else if (ch == QLatin1Char('\t') || ch == QChar(ushort(0x9c))) {
            return nullptr;
        } else {
            uint codePoint = ch.unicode();
            if (ch.isHighSurrogate() && i + 1 < laid.size() && laid.at(i + 1).isLowSurrogate())
                codePoint = QChar::surrogateToUcs4(ch, laid.at(++i));
            if (mayReorder(codePoint))
                return nullptr;
        }
    }

    // The font the painter resolves for this widget, so that painting it
    // needs no other engine.
    const QFont shapedFont(font(), this);
    if (!layout) {
        layout = std::make_unique<QTextLayout>(laid, shapedFont);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
    } else {
        layout->setFont(shapedFont);
        layout->setText(laid);
    }
    ++layouts;
    resetFit();

    qreal height = 0;
    const qreal width = layOutLines(layout.get(), &height);
    layoutLeading = QFontMetricsF(shapedFont).leading();
    layoutWidth = width;
    layoutSize = QSize(qCeil(width), qCeil(height));
    layoutUsable = true;
    return layout.get();
}

QSize TextLabel::textSize() const
{
    const int extra = 2 * margin();
    const QMargins margins = contentsMargins();
    return layoutSize
        + QSize(extra + margins.left() + margins.right(), extra + margins.top() + margins.bottom());
}

QSize TextLabel::sizeHint() const
{
    ensurePolished();
    if (!measuresOwnText())
        return QLabel::sizeHint();
    return textSize();
}

QSize TextLabel::minimumSizeHint() const
{
    ensurePolished();
    if (!measuresOwnText())
        return QLabel::minimumSizeHint();
    QSize size = textSize();
    const int pixels = font().pixelSize();
    if (fitMinimum > 0 && fitMinimum < pixels) {
        // Text widths grow with the pixel size, near enough in proportion.
        const int narrowest = qCeil(layoutWidth * fitMinimum / pixels);
        size.setWidth(size.width() - layoutSize.width() + narrowest);
    }
    return size;
}

void TextLabel::setMinimumFitPixelSize(int pixels)
{
    pixels = qMax(0, pixels);
    if (pixels == fitMinimum)
        return;
    fitMinimum = pixels;
    resetFit();
    updateGeometry();
    update();
}

void TextLabel::setFitPartner(TextLabel *label)
{
    partner = label;
    update();
}

void TextLabel::resetFit() const
{
    fittedLayout.reset();
    fittingFor = -1;
}

qreal TextLabel::textWidth() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m).width();
}

QTextLayout *TextLabel::scratchLayout() const
{
    if (!fittedLayout) {
        const QTextLayout *natural = shaped();
        fittedLayout = std::make_unique<QTextLayout>(natural->text(), natural->font());
        fittedLayout->setTextOption(natural->textOption());
        fittedLayout->setCacheEnabled(true);
    }
    return fittedLayout.get();
}

int TextLabel::fittingPixelSize(qreal width) const
{
    const int pixels = font().pixelSize();
    if (!shaped() || fitMinimum <= 0 || fitMinimum >= pixels || layoutWidth <= width
        || layoutWidth <= 0)
        return pixels;
    if (fittingFor == width)
        return fittingSize;

    // The largest size that fits, looked for from the one the proportion
    // gives: text widths do not grow quite in proportion. Where even the
    // minimum does not fit, the text is cut as it would have been.
    QTextLayout *scratch = scratchLayout();
    QFont smaller = scratch->font();
    const auto fitsAt = [&](int size) {
        smaller.setPixelSize(size);
        scratch->setFont(smaller);
        qreal height = 0;
        return layOutLines(scratch, &height) <= width;
    };
    int size = qBound(fitMinimum, int(pixels * width / layoutWidth), pixels - 1);
    if (fitsAt(size)) {
        while (size + 1 < pixels && fitsAt(size + 1))
            ++size;
    } else {
        while (size > fitMinimum && !fitsAt(--size)) { }
    }
    fittingFor = width;
    fittingSize = size;
    return size;
}

int TextLabel::partnerPixelSize() const
{
    if (!partner || partner->isHidden() || !partner->drawsOwnText())
        return 0;
    return partner->fittingPixelSize(partner->textWidth());
}

const QTextLayout *TextLabel::layoutAt(int pixels) const
{
    const QTextLayout *natural = shaped();
    if (!natural || pixels == font().pixelSize())
        return natural;
    QTextLayout *scratch = scratchLayout();
    if (scratch->font().pixelSize() != pixels || scratch->lineCount() == 0) {
        QFont smaller = scratch->font();
        smaller.setPixelSize(pixels);
        scratch->setFont(smaller);
        qreal height = 0;
        layOutLines(scratch, &height);
    }
    return scratch;
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsOwnText()) {
        QLabel::paintEvent(event);
        return;
    }
    ++paints;

    QPainter painter(this);
    // No style draws a frame of this shape, and asking costs a style option
    // and, under a style sheet, a look-up of the sheet's rules on every paint.
    if (frameShape() != QFrame::NoFrame)
        drawFrame(&painter);
    const int m = margin();
    const QRectF r(contentsRect().adjusted(m, m, -m, -m));
    int size = font().pixelSize();
    if (fitMinimum > 0) {
        size = fittingPixelSize(r.width());
        // The partner draws in the size its own text asks for as well, once
        // it knows this one's has changed.
        if (size != lastFitting) {
            lastFitting = size;
            if (partner)
                partner->update();
        }
        if (const int shared = partnerPixelSize(); shared > 0)
            size = qMin(size, shared);
    }
    const QTextLayout *text = layoutAt(size);
    drawnPixels = size;
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());

    // QLabel stops laying lines out once they fill its height, and places
    // what it laid out.
    int count = 0;
    qreal height = 0;
    qreal width = 0;
    while (count < text->lineCount()) {
        const QTextLine line = text->lineAt(count++);
        height = line.y() + line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        if (height >= r.height())
            break;
    }
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    const bool centred = align & Qt::AlignHCenter;
    const qreal xoff = centred ? (r.width() - width) / 2 : 0;

    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height)))
        painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < count; ++i) {
        const QTextLine line = text->lineAt(i);
        const qreal x = centred ? (r.width() - line.horizontalAdvance()) / 2 : 0;
        line.draw(&painter, QPointF(r.x() + x, r.y() + yoff));
    }
}

bool TextLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ParentChange:
        sheetVerdict = -1;
        layout.reset();
        resetFit();
        break;
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ScreenChangeInternal:
        layout.reset();
        resetFit();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
