// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "streamchart.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>

namespace {

// The column of pixels that the one-pixel line from the bottom edge up to
// `percent` of `chartHeight` covers, both ends included: the row of the
// bottom edge lies just outside the chart, as does the top of a line past
// full height. The product is taken in 64 bits: network percentages run far
// beyond 100 and heights come from the store unchecked. Rows more than one
// past the largest widget Qt allows are never seen; bounded by it, the
// rectangle's own arithmetic stays in range.
QRect columnRect(int x, int chartHeight, qint32 percent, bool widenSinglePixel)
{
    qint64 height = qint64(chartHeight) * percent / 100;
    if (widenSinglePixel && height == 1)
        height = 2;
    const qint64 top = qint64(chartHeight) - height;
    const qint64 limit = qint64(QWIDGETSIZE_MAX) + 1;
    const int upper = int(std::clamp<qint64>(std::min<qint64>(top, chartHeight), -1, limit));
    const int lower = int(std::clamp<qint64>(std::max<qint64>(top, chartHeight), -1, limit));
    return QRect(QPoint(x, upper), QPoint(x, lower));
}

// Qt refuses (with a warning) sizes outside this range and clamps them itself.
int boundedSize(int size)
{
    return std::clamp(size, 0, QWIDGETSIZE_MAX);
}

// A value as a percentage of a positive ceiling, in 64 bits: a rate of any
// 32-bit size times 100 fits, and the result, at most 100 for a value within
// the ceiling, fits an int again.
qint32 scaledPercent(qint32 value, qint64 ceiling)
{
    return qint32(std::clamp<qint64>(qint64(value) * 100 / ceiling, INT32_MIN, INT32_MAX));
}

} // namespace

StreamChart::StreamChart(QWidget *parent)
    : QWidget(parent)
    , borderPen(new QPen)
    , history(new QList<Data>)
{
    borderPen->setWidth(2);
}

StreamChart::~StreamChart()
{
    delete borderPen;
    delete history;
}

int StreamChart::shownColumns() const
{
    return narrowable ? std::min(chartWidth, width()) : chartWidth;
}

qint64 StreamChart::ceiling() const
{
    if (!autoScale || history->isEmpty())
        return 0;
    const bool secondaryShown = secondaryColor.alpha() != 0;
    qint64 top = std::max<qint64>(scaleFloor, 1);
    const int count = history->size();
    for (int i = std::max(0, count - shownColumns()); i < count; ++i) {
        const Data &sample = history->at(i);
        top = std::max<qint64>(top, sample.primary);
        if (secondaryShown)
            top = std::max<qint64>(top, sample.secondary);
    }
    return top;
}

QSize StreamChart::sizeHint() const
{
    // The size the chart asks for, also where it accepts less. Until the
    // first sample it has no size of its own.
    if (history->isEmpty())
        return QWidget::sizeHint();
    return QSize(boundedSize(chartWidth), boundedSize(chartHeight));
}

void StreamChart::updateChart(Data &data)
{
    history->append(data);
    const QSize size(boundedSize(chartWidth), boundedSize(chartHeight));
    // A narrowable chart gives up columns, never its height.
    setMinimumSize(narrowable ? QSize(std::min(size.width(), 1), size.height()) : size);
    setMaximumSize(size);
    // One sample out at most, so that a lowered width keeps the longer history
    // until it is replaced sample by sample.
    if (history->size() > chartWidth)
        history->removeFirst();
    update();
}

void StreamChart::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // Until the first sample whatever lies below the chart shows through.
    if (history->isEmpty())
        return;
    // An empty area shows nothing, and the column arithmetic below needs a
    // positive width.
    const int columns = shownColumns();
    if (columns <= 0 || chartHeight <= 0)
        return;

    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(columns - 1, chartHeight - 1)), backgroundColor);

    // Each series is one batch of one-column rectangles in one colour: a
    // pen change and a line per column cost a third of a chart tick. Unlike
    // a one-pixel line, which a device pixel ratio of 2 widens to straddle
    // two columns, a rectangle scales to exactly its own block of device
    // pixels.
    const bool secondaryShown = secondaryColor.alpha() != 0;
    const int count = history->size();
    // Samples left of the first column are kept but not seen.
    const int first = std::max(0, count - columns);
    const qint64 top = ceiling();
    QVarLengthArray<QRect, 128> primaryColumns;
    QVarLengthArray<QRect, 128> secondaryColumns;
    for (int i = first; i < count; ++i) {
        const Data &sample = history->at(i);
        const int x = columns - count + i;
        const qint32 primary = top > 0 ? scaledPercent(sample.primary, top) : sample.primary;
        primaryColumns.append(columnRect(x, chartHeight, primary, true));
        if (secondaryShown) {
            const qint32 secondary
                = top > 0 ? scaledPercent(sample.secondary, top) : sample.secondary;
            secondaryColumns.append(columnRect(x, chartHeight, secondary, false));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(primaryColor);
    painter.drawRects(primaryColumns.constData(), primaryColumns.size());
    if (secondaryShown) {
        // Over the first series, column by column as the samples came.
        painter.setBrush(secondaryColor);
        painter.drawRects(secondaryColumns.constData(), secondaryColumns.size());
    }

    // A border of alpha 0, the stored default, changes no pixel.
    if (borderColor.alpha() == 0)
        return;
    borderPen->setColor(borderColor);
    // The device transform holds the ratio of the device painted on, also
    // when the widget is rendered into an image or a pixmap of its own ratio.
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        drawBorder(painter, columns);
        return;
    }
    // Rasterised at another ratio, a rounded corner's curve lands on other
    // pixels than at ratio 1. Drawn at ratio 1 and scaled without smoothing,
    // each of its pixels becomes a block like everything else in the chart.
    QImage outline(size(), QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    QPainter outlinePainter(&outline);
    drawBorder(outlinePainter, columns);
    outlinePainter.end();
    painter.drawImage(QRect(QPoint(0, 0), size()), outline);
}

void StreamChart::drawBorder(QPainter &painter, int width) const
{
    painter.setPen(*borderPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0, 0, width, chartHeight), borderRound, borderRound,
                            Qt::AbsoluteSize);
}
