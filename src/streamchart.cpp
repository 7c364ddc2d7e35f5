#include "streamchart.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Top end of a line rising `percent` of `chartHeight` from the bottom edge.
// The product is taken in 64 bits: network percentages run far beyond 100 and
// heights come from the store unchecked. A line that leaves the chart is cut
// off at its edge anyway, so the end point is kept just outside it.
int lineTop(int chartHeight, qint32 percent, bool widenSinglePixel)
{
    qint64 height = qint64(chartHeight) * percent / 100;
    if (widenSinglePixel && height == 1)
        height = 2;
    const qint64 top = qint64(chartHeight) - height;
    return int(std::clamp<qint64>(top, -1, qint64(chartHeight) + 1));
}

// Qt refuses (with a warning) sizes outside this range and clamps them itself.
int boundedSize(int size)
{
    return std::clamp(size, 0, QWIDGETSIZE_MAX);
}

} // namespace

StreamChart::StreamChart(QWidget *parent)
    : QWidget(parent)
    , borderPen(new QPen)
    , primaryPen(new QPen)
    , secondaryPen(new QPen)
    , history(new QList<Data>)
{
    borderPen->setWidth(2);
    primaryPen->setWidth(1);
    secondaryPen->setWidth(1);
}

StreamChart::~StreamChart()
{
    delete borderPen;
    delete primaryPen;
    delete secondaryPen;
    delete history;
}

void StreamChart::updateChart(Data &data)
{
    history->append(data);
    const QSize size(boundedSize(chartWidth), boundedSize(chartHeight));
    setMinimumSize(size);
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
    if (chartWidth <= 0 || chartHeight <= 0)
        return;

    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(chartWidth - 1, chartHeight - 1)), backgroundColor);

    const bool secondaryShown = secondaryColor.alpha() != 0;
    const int count = history->size();
    // Samples left of the first column are kept but not seen.
    for (int i = std::max(0, count - chartWidth); i < count; ++i) {
        const Data &sample = history->at(i);
        const int x = chartWidth - count + i;

        primaryPen->setColor(primaryColor);
        painter.setPen(*primaryPen);
        painter.drawLine(x, chartHeight, x, lineTop(chartHeight, sample.primary, true));

        if (secondaryShown) {
            secondaryPen->setColor(secondaryColor);
            painter.setPen(*secondaryPen);
            painter.drawLine(x, chartHeight, x, lineTop(chartHeight, sample.secondary, false));
        }
    }

    borderPen->setColor(borderColor);
    painter.setPen(*borderPen);
    painter.drawRoundedRect(QRectF(0, 0, chartWidth, chartHeight), borderRound, borderRound,
                            Qt::AbsoluteSize);
}
