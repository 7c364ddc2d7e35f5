// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef STREAMCHART_H
#define STREAMCHART_H

#include <QColor>
#include <QList>
#include <QWidget>

class QPainter;
class QPen;

// One chart sample: two values in percent of the chart's height.
struct Data
{
    qint32 primary = 0;
    qint32 secondary = 0;
};

// A fixed-size strip of vertical lines, one pixel column per sample, the newest
// on the right. The owner sets the public configuration before each sample.
// At any device pixel ratio each logical pixel is drawn as one block of
// device pixels, so that a HiDPI screen shows the same chart, only larger.
class StreamChart : public QWidget
{
    Q_OBJECT

public:
    explicit StreamChart(QWidget *parent = nullptr);
    ~StreamChart() override;

    int chartHeight = 0;
    int chartWidth = 0;
    QColor borderColor;
    QColor backgroundColor;
    QColor primaryColor;
    QColor secondaryColor;
    int borderRound = 0;

    // The kept samples, oldest first.
    const QList<Data> &samples() const { return *history; }

public slots:
    void updateChart(Data &data);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBorder(QPainter &painter) const;

    QPen *borderPen;
    QList<Data> *history;
};

#endif // STREAMCHART_H
