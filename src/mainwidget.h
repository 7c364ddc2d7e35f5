// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MAINWIDGET_H
#define MAINWIDGET_H

#include "dockconstants.h"
#include "info.h"
#include "settings.h"
#include "streamchart.h"

#include <QFont>
#include <QWidget>

class QBoxLayout;
class QLabel;

// The dock item: two text labels or up to three stream charts.
class MainWidget : public QWidget
{
    Q_OBJECT

public:
    MainWidget(Settings &settings, Dock::Position position, QWidget *parent = nullptr);

    // The setting keys one chart is configured from, and the name it is
    // announced by.
    struct ChartKeys
    {
        QString height;
        QString width;
        QString primary;
        QString borderRound;
        QString border;
        QString background;
        QString accessibleName;
    };

    // What the network chart's full height stands for, in bytes per second,
    // where it follows the rates shown (netScaleComboBox 1); 0 where the
    // ceilings are fixed or no network chart is shown.
    qint64 networkScale() const;

    // The smallest pixel size text is fitted down to along a vertical dock:
    // 7 pixels at 96 dots per inch, about 5 points, where the monospaced
    // figures still read.
    static int minimumFittedPixelSize(int dpi);

public slots:
    void updateData(const Info &info, Dock::Position position, const Settings &settings);

public:
    // A reading that came in after the tick that started it: it changes the
    // figures shown, with the position and settings of that tick, but it is
    // no new sample, so the charts get no column for it.
    void updateReading(const Info &info);

private:
    void updateText(const Settings &settings);
    // Everything the labels take from the settings but their texts; true
    // where it had to make the labels.
    bool configureText(const Settings &settings);
    void updateCharts(const Settings &settings);
    void configureChart(StreamChart *&chart, const Settings &settings, const ChartKeys &keys,
                        const QColor &secondaryColor);
    // Each chart's new sample, from lastInfo.
    void feedCharts();
    void deleteCharts();
    void setLayoutSpacing(int spacing);
    void updateDescription();

    QBoxLayout *boxLayout;
    QLabel *cpuMemLabel = nullptr;
    QLabel *netLabel = nullptr;
    StreamChart *netChart = nullptr;
    StreamChart *cpuChart = nullptr;
    StreamChart *memChart = nullptr;
    int dpi = 96;
    QFont labelFont;
    Info lastInfo;
    Settings lastSettings;
    Dock::Position lastPosition;
    int layoutSpacing = -1; // as last given to boxLayout
    // The labels as they stand were set up from lastSettings, and what they
    // show read from it.
    bool textConfigured = false;
    int textContent = 0;
    QString cpuWord;
    QString memWord;
    QString upWord;
    QString downWord;
    // The charts as they stand were configured from lastSettings, and which
    // of them are shown and the network chart's ceilings read from it.
    bool chartsConfigured = false;
    bool cpuChartShown = false;
    bool memChartShown = false;
    bool netChartShown = false;
    int netDownTop = 0;
    int netUpTop = 0;
    bool netAutoScale = false;
    qint64 describedScale = -1; // as the network chart's description says it
};

#endif // MAINWIDGET_H
