// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwidget.h"

#include "accessibletext.h"
#include "itemlayout.h"
#include "nimbetplugin.h"
#include "textlabel.h"

#include <DGuiApplicationHelper>

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>

#include <climits>

DGUI_USE_NAMESPACE

namespace {

// Values arrive as the defaults' ints and colours, as the store's numbers,
// booleans and colour names, or as the dialog's booleans.
int intSetting(const Settings &settings, const QString &key)
{
    return settings.value(key).toInt();
}

QString textSetting(const Settings &settings, const QString &key)
{
    return settings.value(key).toString();
}

QColor colorSetting(const Settings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    return QColor(value.toString());
}

// A rate in bytes per second as a percentage of a ceiling in kilobytes per
// second. A hand-edited store may hold a ceiling the dialog cannot produce;
// one that is not positive counts as the dialog's smallest, 100. In 64 bits
// the result of any 32-bit rate fits an int again, so nothing is clamped.
qint32 ratePercent(qint32 rate, int ceiling)
{
    const qint64 top = ceiling > 0 ? ceiling : 100;
    return qint32(qint64(rate) * 100 / 1024 / top);
}

// The smallest ceiling an automatic scale takes, in bytes per second: a
// link's idle chatter of a few hundred bytes is not drawn as a full chart.
constexpr qint32 autoScaleFloor = 1024;

// The settings of each chart, built once rather than on every tick.
const MainWidget::ChartKeys cpuChartKeys {
    QStringLiteral("cpuHeightSpinBox"), QStringLiteral("cpuWidthSpinBox"),
    QStringLiteral("cpuWorkWidget"),    QStringLiteral("cpuBorderRoundSpinBox"),
    QStringLiteral("cpuBorderWidget"),  QStringLiteral("cpuBackgroundWidget"),
    QStringLiteral("CPU chart"),
};
const MainWidget::ChartKeys memChartKeys {
    QStringLiteral("memHeightSpinBox"), QStringLiteral("memWidthSpinBox"),
    QStringLiteral("memUsedWidget"),    QStringLiteral("memBorderRoundSpinBox"),
    QStringLiteral("memBorderWidget"),  QStringLiteral("memBackgroundWidget"),
    QStringLiteral("Memory chart"),
};
const MainWidget::ChartKeys netChartKeys {
    QStringLiteral("netHeightSpinBox"), QStringLiteral("netWidthSpinBox"),
    QStringLiteral("netDownWidget"),    QStringLiteral("netBorderRoundSpinBox"),
    QStringLiteral("netBorderWidget"),  QStringLiteral("netBackgroundWidget"),
    QStringLiteral("Network chart"),
};

QBoxLayout::Direction boxDirection(Dock::Position position)
{
    return Dock::isHorizontal(position) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}

template<typename T>
void deleteChild(T *&child)
{
    delete child;
    child = nullptr;
}

} // namespace

MainWidget::MainWidget(Settings &settings, Dock::Position position, QWidget *parent)
    : QWidget(parent)
    , boxLayout(new ItemLayout(QBoxLayout::LeftToRight, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Screen readers reach dock items through Qt's accessibility bridge.
    setAccessibleName(AccessibleText::name());
    boxLayout->setContentsMargins(0, 0, 0, 0);
    labelFont.setFamily(QStringLiteral("Noto Mono"));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dpi = int(screen->logicalDotsPerInch());
    lastSettings = settings;
    lastPosition = position;

    // A theme switch re-applies the last sample at once, so that the
    // theme-following text colour need not wait for the next refresh.
    connect(DGuiApplicationHelper::instance(), &DGuiApplicationHelper::themeTypeChanged, this,
            [this](DGuiApplicationHelper::ColorType) {
                textConfigured = false;
                updateData(lastInfo, lastPosition, lastSettings);
            });
}

void MainWidget::updateData(const Info &info, Dock::Position position, const Settings &settings)
{
    lastInfo = info;
    if (Dock::isHorizontal(lastPosition) != Dock::isHorizontal(position)) {
        deleteChild(cpuMemLabel);
        deleteChild(netLabel);
        deleteCharts();
    }
    lastPosition = position;

    if (intSetting(settings, QStringLiteral("chartModeCheckBox")) == 0)
        updateText(settings);
    else
        updateCharts(settings);

    if (&settings != &lastSettings)
        lastSettings = settings;
    updateDescription();
}

void MainWidget::updateReading(const Info &info)
{
    lastInfo = info;
    // Labels that are set up from lastSettings only take the new texts.
    if (intSetting(lastSettings, QStringLiteral("chartModeCheckBox")) == 0 && textConfigured
        && cpuMemLabel && netLabel)
        updateText(lastSettings);
    updateDescription();
}

void MainWidget::updateDescription()
{
    // Setting it notifies assistive tools, so only when the figures change.
    const QString description = AccessibleText::itemDescription(lastInfo);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

void MainWidget::updateText(const Settings &settings)
{
    // The plug-in hands over the same map on every tick (see updateCharts):
    // while it is the one the labels were set up from, only the figures can
    // have changed.
    bool created = false;
    if (!textConfigured || !cpuMemLabel || !netLabel || !settings.isSharedWith(lastSettings))
        created = configureText(settings);

    // A label made while the item is on screen counts as hidden, but the
    // layout shows it on its own a moment later unless it is told otherwise:
    // a new one is always told.
    if (created || cpuMemLabel->isHidden() == (textContent != 1))
        cpuMemLabel->setVisible(textContent != 1);
    if (created || netLabel->isHidden() == (textContent != 0))
        netLabel->setVisible(textContent != 0);
    // Chained single substitutions: a word that itself holds a place marker is
    // filled in by the substitutions after it.
    if (textContent != 1) {
        cpuMemLabel->setText(QStringLiteral("%1%2\n%3%4")
                                 .arg(cpuWord)
                                 .arg(lastInfo.cpuText)
                                 .arg(memWord)
                                 .arg(lastInfo.memText));
    }
    if (textContent != 0) {
        netLabel->setText(QStringLiteral("%1%2/s\n%3%4/s")
                              .arg(upWord)
                              .arg(lastInfo.upText)
                              .arg(downWord)
                              .arg(lastInfo.downText));
    }
}

bool MainWidget::configureText(const Settings &settings)
{
    if (intSetting(lastSettings, QStringLiteral("chartModeCheckBox")) != 0)
        deleteCharts();

    boxLayout->setDirection(boxDirection(lastPosition));
    setLayoutSpacing(intSetting(settings, QStringLiteral("wordSpacingSpinBox")));

    // Fonts, colours and visibility are applied only when they change: each
    // of them costs a label more than the new text does.
    const bool created = !cpuMemLabel || !netLabel;
    // Each part carries a name of its own, so that a screen reader can tell
    // them apart, and the dock's accessibility factory has something to
    // announce instead of logging a warning for every nameless widget.
    if (!cpuMemLabel) {
        cpuMemLabel = new TextLabel(this);
        cpuMemLabel->setAccessibleName(QStringLiteral("CPU and memory"));
        cpuMemLabel->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(cpuMemLabel);
    }
    if (!netLabel) {
        netLabel = new TextLabel(this);
        netLabel->setAccessibleName(QStringLiteral("Network rates"));
        netLabel->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(netLabel);
    }
    bool fontChanged = created;
    // Along a vertical dock the item gets at most the dock's width, which
    // at its smallest is less than the two lines need at the usual size.
    // The two are drawn in one size, the smaller that fits.
    const int fitMinimum = Dock::isHorizontal(lastPosition) ? 0 : minimumFittedPixelSize(dpi);
    auto *cpuMemText = static_cast<TextLabel *>(cpuMemLabel);
    auto *netText = static_cast<TextLabel *>(netLabel);
    cpuMemText->setMinimumFitPixelSize(fitMinimum);
    netText->setMinimumFitPixelSize(fitMinimum);
    if (created) {
        cpuMemText->setFitPartner(netText);
        netText->setFitPartner(cpuMemText);
    }

    // QFont keeps its size on a pixel size below 1, and warns on every tick.
    const qint64 pixelSize
        = qint64(dpi) * intSetting(settings, QStringLiteral("fontSizeSpinBox")) / 72;
    if (pixelSize > 0 && pixelSize <= INT_MAX && labelFont.pixelSize() != pixelSize) {
        labelFont.setPixelSize(int(pixelSize));
        fontChanged = true;
    }
    if (fontChanged) {
        cpuMemLabel->setFont(labelFont);
        netLabel->setFont(labelFont);
    }

    QString color;
    switch (intSetting(settings, QStringLiteral("fontColorComboBox"))) {
    case 0:
        color = QStringLiteral("#fff");
        break;
    case 1:
        color = QStringLiteral("#000");
        break;
    case 2:
        color = DGuiApplicationHelper::instance()->themeType() == DGuiApplicationHelper::LightType
            ? QStringLiteral("#000")
            : QStringLiteral("#fff");
        break;
    default:
        break;
    }
    const QString styleSheet
        = color.isEmpty() ? QString() : QStringLiteral("QLabel {color: %1;}").arg(color);
    // Re-applying a style sheet re-polishes the label, which costs more than
    // the rest of a tick; the sheet changes only with the setting or theme.
    for (QLabel *label : { cpuMemLabel, netLabel }) {
        if (label->styleSheet() != styleSheet)
            label->setStyleSheet(styleSheet);
    }

    textContent = intSetting(settings, QStringLiteral("displayContentComboBox"));
    cpuWord = textSetting(settings, QStringLiteral("cpuDiyWordLineEdit"));
    memWord = textSetting(settings, QStringLiteral("memDiyWordLineEdit"));
    upWord = textSetting(settings, QStringLiteral("upNetspeedDiyWordLineEdit"));
    downWord = textSetting(settings, QStringLiteral("downNetspeedDiyWordLineEdit"));
    textConfigured = true;
    return created;
}

void MainWidget::updateCharts(const Settings &settings)
{
    // The plug-in hands over the same map on every tick, and while nobody
    // has changed it, it still shares its data with the copy taken last
    // time; any change detaches it. Looking up the charts' two dozen settings
    // again and parsing ten colours would cost more than the new samples do.
    if (chartsConfigured && settings.isSharedWith(lastSettings)) {
        feedCharts();
        return;
    }

    if (intSetting(lastSettings, QStringLiteral("chartModeCheckBox")) == 0) {
        deleteChild(cpuMemLabel);
        deleteChild(netLabel);
    }

    // Switching any one chart rebuilds them all, which keeps their order. The
    // sum is taken in 64 bits: a hand-edited store may hold any int.
    bool switched = false;
    for (const QString &key :
         { QStringLiteral("cpuChartCheckBox"), QStringLiteral("memChartCheckBox"),
           QStringLiteral("netChartCheckBox") }) {
        if (qint64(intSetting(lastSettings, key)) + intSetting(settings, key) == 1) {
            switched = true;
            break;
        }
    }
    if (switched)
        deleteCharts();

    boxLayout->setDirection(boxDirection(lastPosition));
    setLayoutSpacing(intSetting(settings, QStringLiteral("chartSpacingSpinBox")));

    // A hand-edited store may turn a chart off without the switch above (2
    // to 0): that chart then stays where it is, but gets no more samples.
    cpuChartShown = intSetting(settings, QStringLiteral("cpuChartCheckBox")) != 0;
    memChartShown = intSetting(settings, QStringLiteral("memChartCheckBox")) != 0;
    netChartShown = intSetting(settings, QStringLiteral("netChartCheckBox")) != 0;
    if (cpuChartShown)
        configureChart(cpuChart, settings, cpuChartKeys, QColor(Qt::transparent));
    if (memChartShown)
        configureChart(memChart, settings, memChartKeys, QColor(Qt::transparent));
    if (netChartShown) {
        netDownTop = intSetting(settings, QStringLiteral("netDownTopSpinBox"));
        netUpTop = intSetting(settings, QStringLiteral("netUpTopSpinBox"));
        // Its samples are percentages or rates, by the scale: a history of
        // the other kind is not kept.
        const bool autoScale = intSetting(settings, QStringLiteral("netScaleComboBox")) == 1;
        if (netChart && autoScale != netAutoScale) {
            deleteChild(netChart);
            describedScale = -1;
        }
        netAutoScale = autoScale;
        configureChart(netChart, settings, netChartKeys,
                       colorSetting(settings, QStringLiteral("netUpWidget")));
        netChart->autoScale = autoScale;
        netChart->scaleFloor = autoScaleFloor;
    }
    chartsConfigured = true;
    feedCharts();
}

void MainWidget::feedCharts()
{
    if (cpuChartShown) {
        Data sample { lastInfo.cpuPercent, 0 };
        cpuChart->updateChart(sample);
    }
    if (memChartShown) {
        Data sample { lastInfo.memPercent, 0 };
        memChart->updateChart(sample);
    }
    if (netChartShown) {
        Data sample = netAutoScale ? Data { lastInfo.downRate, lastInfo.upRate }
                                   : Data { ratePercent(lastInfo.downRate, netDownTop),
                                            ratePercent(lastInfo.upRate, netUpTop) };
        netChart->updateChart(sample);
        // The scale a screen reader can tell, set only when it changes:
        // setting it notifies assistive tools.
        const qint64 scale = networkScale();
        if (scale != describedScale) {
            describedScale = scale;
            netChart->setAccessibleDescription(
                scale > 0 ? QStringLiteral("full height %1/s")
                                .arg(NimbetPlugin::toHumanRead(quint64(scale), "B").trimmed())
                          : QString());
        }
    }
}

qint64 MainWidget::networkScale() const
{
    if (!netChart || !netChartShown || !netAutoScale
        || intSetting(lastSettings, QStringLiteral("chartModeCheckBox")) == 0)
        return 0;
    return netChart->ceiling();
}

int MainWidget::minimumFittedPixelSize(int dpi)
{
    return qMax(1, dpi * 7 / 96);
}

void MainWidget::deleteCharts()
{
    deleteChild(cpuChart);
    deleteChild(memChart);
    deleteChild(netChart);
    describedScale = -1;
    chartsConfigured = false;
}

void MainWidget::configureChart(StreamChart *&chart, const Settings &settings,
                                const ChartKeys &keys, const QColor &secondaryColor)
{
    if (!chart) {
        chart = new StreamChart(this);
        chart->setAccessibleName(keys.accessibleName);
        boxLayout->addWidget(chart);
    }
    chart->chartHeight = intSetting(settings, keys.height);
    chart->chartWidth = intSetting(settings, keys.width);
    // Across a vertical dock the newest samples stay in sight where the
    // dock is narrower than the chart.
    chart->narrowable = !Dock::isHorizontal(lastPosition);
    chart->primaryColor = colorSetting(settings, keys.primary);
    chart->secondaryColor = secondaryColor;
    chart->borderRound = intSetting(settings, keys.borderRound);
    chart->borderColor = colorSetting(settings, keys.border);
    chart->backgroundColor = colorSetting(settings, keys.background);
}

void MainWidget::setLayoutSpacing(int spacing)
{
    // QBoxLayout::setSpacing invalidates the layout even when the value is
    // the same, which costs a relayout on every tick. The layout starts at
    // -1, its own default.
    if (spacing == layoutSpacing)
        return;
    layoutSpacing = spacing;
    boxLayout->setSpacing(spacing);
}
