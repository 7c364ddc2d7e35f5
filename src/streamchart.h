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

    // With autoScale on, the samples hold plain values (a rate, say) rather
    // than percentages, and the full height stands for the largest value in
    // the columns shown, or for scaleFloor where that is larger, so that the
    // chart always uses its height and an idle link is not drawn as full.
    bool autoScale = false;
    qint32 scaleFloor = 1;
    // With narrowable on, a layout may give the chart less width than
    // chartWidth (a vertical dock narrower than the chart): it then shows the
    // newest samples in the columns it has, and keeps the others.
    bool narrowable = false;

    // The kept samples, oldest first.
    const QList<Data> &samples() const { return *history; }
    // The columns drawn: chartWidth, or the width the chart was given where
    // that is less and the chart is narrowable.
    int shownColumns() const;
    // What the full height stands for with autoScale on, from the samples
    // shown; 0 with autoScale off or no sample.
    qint64 ceiling() const;

    QSize sizeHint() const override;

public slots:
    void updateChart(Data &data);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBorder(QPainter &painter, int width) const;

    QPen *borderPen;
    QList<Data> *history;
};

#endif // STREAMCHART_H
