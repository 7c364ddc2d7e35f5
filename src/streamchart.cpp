#include "streamchart.h"

#include <QPainter>
#include <QPen>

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
    update();
}

void StreamChart::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
}
