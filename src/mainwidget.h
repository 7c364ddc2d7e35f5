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

public slots:
    void updateData(const Info &info, Dock::Position position, const Settings &settings);

private:
    void updateText(const Settings &settings);
    void updateCharts(const Settings &settings);
    void feedChart(StreamChart *&chart, const Settings &settings, const QString &prefix,
                   const QString &primaryKey, const QColor &secondaryColor);

    QBoxLayout *boxLayout;
    QLabel *cpuMemLabel = nullptr;
    QLabel *netLabel = nullptr;
    StreamChart *netChart = nullptr;
    StreamChart *cpuChart = nullptr;
    StreamChart *memChart = nullptr;
    Data chartData;
    int dpi = 96;
    QFont labelFont;
    Info lastInfo;
    Settings lastSettings;
    Dock::Position lastPosition;
};

#endif // MAINWIDGET_H
