// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nimbetplugin.h"

#include "aboutdialog.h"
#include "accessibletext.h"
#include "giolauncher.h"
#include "launchtargets.h"
#include "mainwidget.h"
#include "pluginsettingdialog.h"
#include "procparsers.h"
#include "readingbounds.h"
#include "settingbounds.h"
#include "sysfsparsers.h"
#include "tipswidget.h"
#include "widgetplugin.h"

#include <QColor>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {
// Samples CPU, memory and network counters on a timer and shows them as a dock item with a
// tooltip, a context menu and two dialogs. init has to run first: it creates the store access,
// loads the settings, builds the widgets and starts the timer. Each tick in refreshInfo runs the
// samplers in order, which leave their results in info and in the total and rate members; the item
// widget and the tooltip are then filled from those. The settings map is shared by the ticks and
// the settings dialog, so an accepted change takes effect at the next tick.
const QString intervalKey = QStringLiteral("updateIntervalSpinBox");
const QString enableKey = QStringLiteral("enable");
} // namespace

const NimbetPlugin::SettingItem NimbetPlugin::settingItems[NimbetPlugin::settingCount] = {
    { QStringLiteral("chartModeCheckBox"), 0 },
    { QStringLiteral("batInfoComboBox"), 0 },
    { QStringLiteral("updateIntervalSpinBox"), 1000 },
    { QStringLiteral("displayContentComboBox"), 2 },
    { QStringLiteral("wordSpacingSpinBox"), 4 },
    { QStringLiteral("cpuDiyWordLineEdit"), QStringLiteral("CPU:") },
    { QStringLiteral("memDiyWordLineEdit"), QStringLiteral("MEM:") },
    { QStringLiteral("upNetspeedDiyWordLineEdit"), QString(QChar(0x25B4)) },
    { QStringLiteral("downNetspeedDiyWordLineEdit"), QString(QChar(0x25BE)) },
    { QStringLiteral("fontSizeSpinBox"), 9 },
    { QStringLiteral("fontColorComboBox"), 0 },
    { QStringLiteral("netChartCheckBox"), 1 },
    { QStringLiteral("cpuChartCheckBox"), 1 },
    { QStringLiteral("memChartCheckBox"), 1 },
    { QStringLiteral("chartSpacingSpinBox"), 1 },
    { QStringLiteral("netUpTopSpinBox"), 500 },
    { QStringLiteral("netUpWidget"), QColor(0, 78, 239, 200) },
    { QStringLiteral("netDownTopSpinBox"), 500 },
    { QStringLiteral("netDownWidget"), QColor(225, 67, 0, 200) },
    { QStringLiteral("netBorderRoundSpinBox"), 30 },
    { QStringLiteral("netBorderWidget"), QColor(255, 255, 255, 0) },
    { QStringLiteral("netBackgroundWidget"), QColor(0, 0, 0, 128) },
    { QStringLiteral("netWidthSpinBox"), 40 },
    { QStringLiteral("netHeightSpinBox"), 28 },
    { QStringLiteral("cpuWorkWidget"), QColor(250, 74, 74, 255) },
    { QStringLiteral("cpuBorderRoundSpinBox"), 30 },
    { QStringLiteral("cpuBorderWidget"), QColor(255, 255, 255, 0) },
    { QStringLiteral("cpuBackgroundWidget"), QColor(0, 0, 0, 128) },
    { QStringLiteral("cpuWidthSpinBox"), 40 },
    { QStringLiteral("cpuHeightSpinBox"), 28 },
    { QStringLiteral("memUsedWidget"), QColor(21, 199, 195, 255) },
    { QStringLiteral("memBorderRoundSpinBox"), 30 },
    { QStringLiteral("memBorderWidget"), QColor(255, 255, 255, 0) },
    { QStringLiteral("memBackgroundWidget"), QColor(0, 0, 0, 128) },
    { QStringLiteral("memWidthSpinBox"), 40 },
    { QStringLiteral("memHeightSpinBox"), 28 },
    // Added after the first 36, which keep their order. Each default is what
    // the plug-in did before it had the setting.
    { QStringLiteral("netInterfaceComboBox"), 0 },
    { QStringLiteral("netInterfaceLineEdit"), QString() },
    { QStringLiteral("netScaleComboBox"), 0 },
};

NimbetPlugin::NimbetPlugin(QObject *parent)
    : QObject(parent)
    , refreshTimer(new QTimer(this))
    , translation(QStringLiteral(":/nimbet/translations"), QStringLiteral("nimbet"),
                  QStringLiteral("zh_CN"))
{ }

NimbetPlugin::~NimbetPlugin()
{
    // A tool still running is killed and its shell reaped before anything
    // else goes, whether or not the application object is still there.
    batteryProbe.reset();
    temperatureProbe.reset();
    // The dock's texts go on without ours.
    translation.uninstall();

    // A host that never unloads the plug-in leaves this object to Qt's library
    // clean-up, which runs after the application object is gone. A widget's
    // destructor then reaches into accessibility and the backing store, which
    // went with the application; the process is ending, so the widgets and
    // dialogs are let go untouched.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        mainWidget = nullptr;
        tipsWidget = nullptr;
        aboutDialog.release();
        settingDialog.release();
        return;
    }

    // The dock may still be painting these widgets when it destroys the
    // plug-in, so they go through the event loop rather than at once.
    if (mainWidget) {
        mainWidget->deleteLater();
        mainWidget = nullptr;
    }
    if (tipsWidget) {
        tipsWidget->deleteLater();
        tipsWidget = nullptr;
    }
    aboutDialog.reset();
    settingDialog.reset();
}

const QString NimbetPlugin::pluginName() const
{
    return QStringLiteral("nimbet");
}

const QString NimbetPlugin::pluginDisplayName() const
{
    return tr("监视器");
}

int NimbetPlugin::boundedInterval(const QVariant &stored)
{
    static const SettingBounds::Range range = [] {
        SettingBounds::Range interval { 0, 0 };
        SettingBounds::numberRange(intervalKey, &interval);
        return interval;
    }();
    return qBound(range.minimum, stored.toInt(), range.maximum);
}

void NimbetPlugin::init(PluginProxyInterface *proxyInter)
{
    // A host that calls init again would otherwise get a second item and a
    // second timer connection, and lose the first widgets.
    if (widgetPlugin)
        return;
    m_proxyInter = proxyInter;
    // As the dock's own plug-ins do: in the languages the dock runs in, in
    // the order the user put them.
    translation.install(QLocale::system().uiLanguages());
    widgetPlugin = new WidgetPlugin(proxyInter, this);
    readConfig(&settings);

    const Dock::Position position = qApp->property("Position").value<Dock::Position>();
    mainWidget = new MainWidget(settings, position);
    tipsWidget = new Dock::TipsWidget();
    tipsWidget->setAccessibleName(AccessibleText::name());
    tipsFont.setFamily(QStringLiteral("Noto Mono"));
    tipsWidget->setFont(tipsFont);
    dockPosition = position;

    batteryPower = -1.0;
    probeCounter = 0;

    if (!pluginIsDisable())
        widgetPlugin->itemAdded(this, pluginName());

    refreshTimer->start(boundedInterval(settings.value(intervalKey)));
    // An interval that changed while its first period would have ended after
    // the tick already due takes over from that tick (see
    // restartTimerIfChanged).
    connect(refreshTimer, &QTimer::timeout, this, [this] {
        const int wanted = boundedInterval(settings.value(intervalKey));
        if (refreshTimer->interval() != wanted)
            refreshTimer->setInterval(wanted);
    });
    connect(refreshTimer, &QTimer::timeout, this, &NimbetPlugin::refreshInfo, Qt::QueuedConnection);
}

QWidget *NimbetPlugin::itemWidget(const QString &itemKey)
{
    return itemKey == pluginName() ? mainWidget : nullptr;
}

QWidget *NimbetPlugin::itemTipsWidget(const QString &itemKey)
{
    if (itemKey != pluginName())
        return nullptr;
    // refreshInfo fills the tooltip only while it is visible, so its text is brought up to date
    // here before the dock shows it.
    updateWidget(tipsWidget);
    return tipsWidget;
}

QWidget *NimbetPlugin::itemPopupApplet(const QString &itemKey)
{
    Q_UNUSED(itemKey);
    return nullptr;
}

bool NimbetPlugin::pluginIsAllowDisable()
{
    return true;
}

bool NimbetPlugin::pluginIsDisable()
{
    // Before init there is no store to ask; the dock never asks that early.
    if (!widgetPlugin)
        return false;
    // With true as the default, a plug-in without a stored flag counts as enabled.
    return !widgetPlugin->getValue(this, enableKey, QVariant(true)).toBool();
}

void NimbetPlugin::pluginStateSwitched()
{
    // The stored flag means "enabled", so storing the previous disabled state
    // flips it.
    if (!widgetPlugin)
        return;
    // Read before the save, which changes the answer. An enabled plug-in gives false here, so
    // false is stored and the item is removed. The timer is left alone and keeps sampling either
    // way.
    const bool wasDisabled = pluginIsDisable();
    widgetPlugin->saveValue(this, enableKey, QVariant(wasDisabled));
    if (wasDisabled)
        widgetPlugin->itemAdded(this, pluginName());
    else
        widgetPlugin->itemRemoved(this, pluginName());
}

void NimbetPlugin::displayModeChanged(const Dock::DisplayMode displayMode)
{
    Q_UNUSED(displayMode);
}

void NimbetPlugin::positionChanged(const Dock::Position position)
{
    // The item widget picks the new position up at the next tick.
    dockPosition = position;
}

PluginsItemInterface::PluginSizePolicy NimbetPlugin::pluginSizePolicy() const
{
    return Custom;
}

void NimbetPlugin::pluginSettingsChanged()
{
    // The dock's daemon synced the settings from elsewhere: they take effect
    // as an accepted settings dialog's do.
    if (!widgetPlugin)
        return;
    const int previousInterval = settings.value(intervalKey).toInt();
    readConfig(&settings);
    restartTimerIfChanged(previousInterval);
}

void NimbetPlugin::readConfig(Settings *settings)
{
    if (!widgetPlugin)
        return;
    QStringList keys;
    QVariantList defaults;
    for (const SettingItem &item : settingItems) {
        keys.append(item.key);
        defaults.append(item.defaultValue);
    }
    // Any program can write the store, so every value is brought into what
    // the settings dialog allows before anything uses it.
    const QVariantList values = widgetPlugin->getValues(this, keys, defaults);
    for (int i = 0; i < keys.size(); ++i)
        settings->insert(keys[i], SettingBounds::bounded(keys[i], values[i], defaults[i]));
}

void NimbetPlugin::writeConfig(Settings *settings)
{
    if (widgetPlugin)
        widgetPlugin->saveValues(this, *settings);
}

// ---------------------------------------------------------------------------
// Sampler and tooltip text.

namespace {
const QString batInfoKey = QStringLiteral("batInfoComboBox");
const QString interfaceChoiceKey = QStringLiteral("netInterfaceComboBox");
const QString interfaceNameKey = QStringLiteral("netInterfaceLineEdit");
// What netInterfaceComboBox holds.
enum InterfaceChoice { AllButLoopback = 0, PhysicalOnly = 1, NamedOnly = 2 };
const char batteryCommand[] = "upower -i $(upower -e | grep 'BAT') | grep -E 'energy-rate'";
const char temperatureCommand[] = "sensors | grep 'Core 0'";
} // namespace

// Formats an amount with a K, M, G or T suffix. The value is in kilobytes when unit is "KB" and in
// bytes otherwise, a null unit included. 8388608 with "KB" is divided twice and gives "8.0G"; 1536
// with "B" gives "1.5K".
QString NimbetPlugin::toHumanRead(quint64 value, const char *unit)
{
    double x = static_cast<double>(value);
    int level;
    if (unit && std::strcmp(unit, "KB") == 0) {
        level = 1;
        // The limit is 999 and not 1023 because 1000 to 1023 would need four digits; 1000 K
        // becomes "1.0M" instead.
        while (x > 999) {
            x /= 1024;
            ++level;
        }
    } else if (x > 999) {
        level = 0;
        while (x > 999) {
            x /= 1024;
            ++level;
        }
    } else {
        // Byte counts are never shown in plain bytes.
        x /= 1024;
        level = 1;
    }

    // The padding gives 0, 1.5, 12 and 123 the same three characters, which keeps the columns
    // steady in a fixed-width font.
    QString text;
    if (x < 0.1)
        text = QStringLiteral("  0");
    else if (x < 10)
        text = QString::number(x, 'f', 1);
    else if (x < 100)
        text = QLatin1Char(' ') + QString::number(x, 'f', 0);
    else
        text = QString::number(x, 'f', 0);

    switch (level) {
    case 1:
        text += QLatin1Char('K');
        break;
    case 2:
        text += QLatin1Char('M');
        break;
    case 3:
        text += QLatin1Char('G');
        break;
    case 4:
        text += QLatin1Char('T');
        break;
    default:
        break;
    }
    return text;
}

// Returns null when the file cannot be opened; otherwise the caller has to close it. Names may
// contain a directory, as "net/dev" does.
FILE *NimbetPlugin::openProcFile(const char *name)
{
    const QByteArray path = QFile::encodeName(m_procRoot + QLatin1Char('/') + QLatin1String(name));
    return std::fopen(path.constData(), "r");
}

// Works from the first line of the stat file, which sums all processors. Its counters run from
// boot, so the load comes from comparing them with those of the previous tick.
bool NimbetPlugin::sampleCpu()
{
    stream = openProcFile("stat");
    if (!stream) {
        std::perror("Could not open stat file");
        return false;
    }
    ProcParsers::CpuCounters counters;
    // The result is kept so that the error is reported before fclose, which may change errno, and
    // the file is closed on both paths.
    const bool read = std::fgets(lineBuffer, sizeof(lineBuffer) - 1, stream) != nullptr;
    if (!read)
        std::perror("Could not read stat file");
    std::fclose(stream);
    stream = nullptr;
    if (!read)
        return false;

    ProcParsers::parseCpuLine(lineBuffer, &counters);
    const quint64 busy = counters.busy();
    const quint64 total = counters.total();
    info.cpuPercent = ProcParsers::cpuLoad(prevCpuBusy, prevCpuTotal, busy, total);
    // Stored only after cpuLoad has used the old pair; moving this up would compare the new
    // counters with themselves.
    prevCpuTotal = total;
    prevCpuBusy = busy;
    info.cpuText = ProcParsers::percentText(info.cpuPercent);
    return true;
}

// Picks the memory and swap figures out of meminfo, in kilobytes. MemAvailable is used because it
// also counts memory the kernel can reclaim, such as caches, which MemFree leaves out.
bool NimbetPlugin::sampleMemory()
{
    stream = openProcFile("meminfo");
    if (!stream) {
        std::perror("Could not open meminfo file");
        return false;
    }
    bool complete = false;
    // Only four of some fifty lines are wanted; the others are not parsed.
    using ProcParsers::firstWordIs;
    while (std::fgets(lineBuffer, sizeof(lineBuffer) - 1, stream)) {
        quint64 *target = nullptr;
        if (firstWordIs(lineBuffer, "MemTotal:"))
            target = &memTotal;
        else if (firstWordIs(lineBuffer, "MemAvailable:"))
            target = &memAvailable;
        else if (firstWordIs(lineBuffer, "SwapTotal:"))
            target = &swapTotal;
        else if (firstWordIs(lineBuffer, "SwapFree:"))
            target = &swapFree;
        if (!target)
            continue;
        // The parser writes an unsigned long, which can be narrower than quint64, so the value
        // goes through a local variable and is not written to the target directly.
        unsigned long value;
        ProcParsers::parseMeminfoLine(lineBuffer, wordBuffer, &value);
        *target = value;
        // The kernel lists SwapFree after the other three, so reading can stop here. A file that
        // ends without this line counts as a failure, and the percentages and their texts keep
        // their last values.
        if (target == &swapFree) {
            complete = true;
            break;
        }
    }
    if (!complete)
        std::perror("Could not read meminfo file");
    std::fclose(stream);
    stream = nullptr;
    if (!complete)
        return false;

    info.memPercent = ProcParsers::usedPercent(memTotal, memAvailable);
    info.memText = ProcParsers::percentText(info.memPercent);
    swapPercent = ProcParsers::usedPercent(swapTotal, swapFree);
    swapText = ProcParsers::percentText(swapPercent);
    return true;
}

bool NimbetPlugin::sampleNetwork(int intervalMs)
{
    stream = openProcFile("net/dev");
    if (!stream) {
        std::perror("Could not open netdev file");
        return false;
    }
    // Two header lines name the columns.
    const bool headers = std::fgets(lineBuffer, sizeof(lineBuffer) - 1, stream)
        && std::fgets(lineBuffer, sizeof(lineBuffer) - 1, stream);
    if (!headers) {
        std::perror("Could not read netdev file");
        std::fclose(stream);
        stream = nullptr;
        return false;
    }
    // Which interfaces count; a name that is empty counts as no choice.
    int choice = settings.value(interfaceChoiceKey).toInt();
    QByteArray wanted;
    if (choice == NamedOnly) {
        wanted = settings.value(interfaceNameKey).toString().toLocal8Bit();
        if (wanted.isEmpty())
            choice = AllButLoopback;
        else
            wanted += ':';
    }
    // Sums over other interfaces than the last tick's are no base for a
    // rate: the first of them starts afresh, as on the first tick.
    if (choice != countedChoice || wanted != countedName) {
        countedChoice = choice;
        countedName = wanted;
        rxTotal = 0;
        txTotal = 0;
    }
    quint64 received = 0;
    quint64 transmitted = 0;
    while (std::fgets(lineBuffer, sizeof(lineBuffer) - 1, stream)) {
        unsigned long rx;
        unsigned long tx;
        ProcParsers::parseNetDevLine(lineBuffer, wordBuffer, &rx, &tx);
        if (!counts(wordBuffer, choice, wanted))
            continue;
        received += rx;
        transmitted += tx;
    }
    std::fclose(stream);
    stream = nullptr;

    // The previous sum is taken as exactly one interval old.
    rxRate = ProcParsers::byteRate(rxTotal, received, intervalMs);
    txRate = ProcParsers::byteRate(txTotal, transmitted, intervalMs);
    info.upRate = ProcParsers::saturatedRate(txRate);
    info.downRate = ProcParsers::saturatedRate(rxRate);
    rxTotal = received;
    txTotal = transmitted;
    info.upText = toHumanRead(txRate, "B");
    info.downText = toHumanRead(rxRate, "B");
    return true;
}

bool NimbetPlugin::counts(const char *name, int choice, const QByteArray &wanted) const
{
    switch (choice) {
    case NamedOnly:
        // Gone, it counts as nothing; back, its first reading is a new start
        // (its sum was 0 meanwhile, which counts as no previous reading).
        return std::strcmp(name, wanted.constData()) == 0;
    case PhysicalOnly:
        // Bridges, tunnels, VPNs and containers' interfaces carry traffic
        // that a physical one carries as well.
        return !ProcParsers::isLoopback(name) && hasDevice(name);
    default:
        return !ProcParsers::isLoopback(name);
    }
}

bool NimbetPlugin::hasDevice(const char *name) const
{
    // The name as the kernel's table gives it, colon included; only a name
    // that stays one entry of the folder is looked up.
    const char *colon = std::strchr(name, ':');
    const int length = colon ? int(colon - name) : int(std::strlen(name));
    if (!SysfsParsers::isEntryName(name, length))
        return false;
    char path[4096];
    const int written = std::snprintf(path, sizeof(path), "%s%.*s/device", netClassPath.constData(),
                                      length, name);
    return written > 0 && written < int(sizeof(path)) && ::access(path, F_OK) == 0;
}

void NimbetPlugin::setSysRoot(const QString &root)
{
    temperatureFiles.setRoot(root);
    netClassPath = QFile::encodeName(root) + "/class/net/";
}

void NimbetPlugin::runProbes()
{
    if (settings.value(batInfoKey).toInt() != 1 || probeCounter != 0)
        return;

    if (!batteryProbe) {
        batteryProbe = std::make_unique<CommandProbe>();
        temperatureProbe = std::make_unique<CommandProbe>();
        connect(batteryProbe.get(), &CommandProbe::finished, this,
                [this](CommandProbe::Outcome outcome) {
                    takeBattery(outcome);
                    handOff(Sample::Reading);
                });
        connect(temperatureProbe.get(), &CommandProbe::finished, this,
                [this](CommandProbe::Outcome outcome) {
                    takeTemperature(outcome);
                    handOff(Sample::Reading);
                });
    }
    // The two run side by side, so that a tool that hangs holds back only its
    // own reading, for this long at most; it then counts as absent. A tool
    // still running from an earlier round keeps the rest of its time rather
    // than getting a second command beside it.
    const int deadlineMs = 2000;
    if (!batteryProbe->isRunning() && !batteryProbe->start(batteryCommand, deadlineMs))
        takeBattery(CommandProbe::Outcome::NotStarted);
    if (!temperatureProbe->isRunning() && !temperatureProbe->start(temperatureCommand, deadlineMs))
        takeTemperature(CommandProbe::Outcome::NotStarted);
}

bool NimbetPlugin::probing() const
{
    return (batteryProbe && batteryProbe->isRunning())
        || (temperatureProbe && temperatureProbe->isRunning());
}

void NimbetPlugin::takeBattery(CommandProbe::Outcome outcome)
{
    using Outcome = CommandProbe::Outcome;
    batteryPower = -1.0;
    if (outcome == Outcome::Line) {
        ProcParsers::parseEnergyRate(batteryProbe->line(), &batteryPower);
        // An absurd rate counts as none, like a missing line.
        if (!ReadingBounds::isBatteryRate(batteryPower))
            batteryPower = -1.0;
    } else if (outcome == Outcome::TimedOut) {
        errno = ETIMEDOUT;
        std::perror("Could not read upower command");
    } else if (outcome == Outcome::NotStarted) {
        // A full process table or descriptor table passes; the next paced
        // tick tries again.
        std::perror("popen");
    }
}

void NimbetPlugin::takeTemperature(CommandProbe::Outcome outcome)
{
    using Outcome = CommandProbe::Outcome;
    double celsius = 0;
    bool found = false;
    if (outcome == Outcome::Line) {
        // An absurd reading counts as none, like a missing line.
        found = ProcParsers::parseCore0Temperature(temperatureProbe->line(), &celsius)
            && ReadingBounds::isCpuTemperature(celsius);
    } else if (outcome == Outcome::TimedOut) {
        errno = ETIMEDOUT;
        std::perror("Could not read sensors command");
    } else if (outcome == Outcome::NotStarted) {
        std::perror("Could not run sensors command");
    }
    // AMD and ARM processors, and many laptops, have no Core 0 line, and
    // many machines no sensors at all: the kernel's own files then. Where
    // neither knows the CPU's temperature, none is shown rather than 0℃.
    if (!found)
        found = temperatureFiles.read(&celsius);
    info.cpuTemp = found ? celsius : 0;
    info.cpuTempText = found ? ProcParsers::temperatureText(celsius) : QString();
}

void NimbetPlugin::refreshInfo()
{
    // A step that fails has reported why; what the steps before it stored
    // stays, but nothing is handed on. The probes only start here: each
    // reading is handed on by itself when its tool has answered.
    const int interval = boundedInterval(settings.value(intervalKey));
    if (!sampleCpu() || !sampleMemory() || !sampleNetwork(interval))
        return;
    runProbes();
    probeCounter = ProcParsers::nextProbeCounter(probeCounter, interval);
    handOff(Sample::New);
}

void NimbetPlugin::handOff(Sample sample)
{
    if (mainWidget) {
        if (sample == Sample::New)
            mainWidget->updateData(info, dockPosition, settings);
        else
            mainWidget->updateReading(info);
        mainWidget->setMinimumSize(0, 0);
        mainWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (tipsWidget && tipsWidget->isVisible())
        updateWidget(tipsWidget);
    if (widgetPlugin)
        widgetPlugin->itemUpdate(this, pluginName());
}

void NimbetPlugin::updateWidget(Dock::TipsWidget *widget)
{
    if (!widget)
        return;
    using ProcParsers::usedAmount;
    QString text = QStringLiteral("CPU:  %1 %2\nMEM: %3/%4=%5\nSWAP:%6/%7=%8\nUP:  %9 %10/s\n"
                                  "DOWN:%11 %12/s")
                       .arg(info.cpuText)
                       .arg(info.cpuTempText)
                       .arg(toHumanRead(usedAmount(memTotal, memAvailable), "KB"))
                       .arg(toHumanRead(memTotal, "KB"))
                       .arg(info.memText)
                       .arg(toHumanRead(usedAmount(swapTotal, swapFree), "KB"))
                       .arg(toHumanRead(swapTotal, "KB"))
                       .arg(swapText)
                       .arg(toHumanRead(txTotal, "B"))
                       .arg(toHumanRead(txRate, "B"))
                       .arg(toHumanRead(rxTotal, "B"))
                       .arg(toHumanRead(rxRate, "B"));
    // A scale that follows the rates is told beside them.
    if (const qint64 scale = mainWidget ? mainWidget->networkScale() : 0; scale > 0)
        text += QStringLiteral("\nTOP: %1/s").arg(toHumanRead(quint64(scale), "B"));
    if (batteryPower >= 0 && settings.value(batInfoKey).toInt() != 0)
        text += QStringLiteral("\nBAT: %1W").arg(QString::number(batteryPower, 'f', 2));
    widget->setTextList(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

// ---------------------------------------------------------------------------
// Context menu and its commands.

const QString NimbetPlugin::itemContextMenu(const QString &itemKey)
{
    Q_UNUSED(itemKey);
    QVariantList items;
    const auto entry = [](const QString &id, const QString &text) {
        QVariantMap map;
        map.insert(QStringLiteral("itemId"), id);
        map.insert(QStringLiteral("itemText"), text);
        map.insert(QStringLiteral("isActive"), true);
        return map;
    };
    items.append(entry(QStringLiteral("refresh"), tr("刷新")));
    items.append(entry(QStringLiteral("open"), tr("打开系统监视器")));
    items.append(entry(QStringLiteral("setting"), tr("设置")));
    items.append(entry(QStringLiteral("about"), tr("关于")));

    QVariantMap menu;
    menu.insert(QStringLiteral("items"), items);
    menu.insert(QStringLiteral("checkableMenu"), false);
    menu.insert(QStringLiteral("singleCheck"), false);
    return QString::fromUtf8(QJsonDocument::fromVariant(menu).toJson());
}

void NimbetPlugin::invokedMenuItem(const QString &itemKey, const QString &menuId,
                                   const bool checked)
{
    Q_UNUSED(checked);
    // Before init there is no dock to ask, no store to write and no item to
    // hang a dialog on.
    if (itemKey != pluginName() || !widgetPlugin)
        return;

    if (menuId == QLatin1String("refresh")) {
        widgetPlugin->itemUpdate(this, pluginName());
    } else if (menuId == QLatin1String("open")) {
        launchSystemMonitor();
    } else if (menuId == QLatin1String("setting")) {
        openSettingDialog();
    } else if (menuId == QLatin1String("about")) {
        openAboutDialog();
    }
}

namespace {

// The name Qt gives the process's default session connection. Looking it up
// by name never connects, where QDBusConnection::sessionBus() would.
const QString defaultSessionBus = QStringLiteral("qt_default_session_bus");

} // namespace

void NimbetPlugin::launchSystemMonitor()
{
    const QDBusConnection bus(defaultSessionBus);
    if (bus.isConnected()) {
        launchThrough(bus);
        return;
    }
    // The first connection registers with the bus daemon synchronously in
    // Qt, and a daemon that does not answer would hold the dock for good: a
    // host that is not on the bus yet gets the launch through GLib, which
    // connects without waiting.
    if (!gioLauncher)
        gioLauncher = new GioLauncher(this);
    gioLauncher->launch();
}

void NimbetPlugin::launchThrough(const QDBusConnection &bus)
{
    // Which launch service is there is asked without waiting: the launch
    // follows the daemon's answer, and a failed question counts as the
    // manager being absent.
    using namespace LaunchTargets;
    QDBusMessage query = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    query << QString::fromLatin1(applicationManager);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(query), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [bus](QDBusPendingCallWatcher *answered) {
            answered->deleteLater();
            const QDBusPendingReply<bool> reply = *answered;
            const bool managerRegistered = reply.isValid() && reply.value();

            // A plain message, sent without looking at the target first:
            // a proxy object would introspect it synchronously. The reply
            // is of no use to the dock, so it is not waited for.
            QDBusMessage launch;
            if (managerRegistered) {
                launch = QDBusMessage::createMethodCall(
                    QString::fromLatin1(applicationManager), QString::fromLatin1(applicationPath),
                    QString::fromLatin1(applicationInterface), QString::fromLatin1(launchMethod));
                launch << QString() << QStringList() << QVariantMap();
            } else {
                launch = QDBusMessage::createMethodCall(
                    QString::fromLatin1(sessionManager), QString::fromLatin1(startManagerPath),
                    QString::fromLatin1(startManagerInterface), QString::fromLatin1(launchMethod));
                launch << QString::fromLatin1(desktopFile);
            }
            bus.asyncCall(launch);
        });
}

void NimbetPlugin::openSettingDialog()
{
    // Taken before the dialog can change the map, as applySettingDialog needs the old value to see
    // whether the interval changed.
    const int previousInterval = settings.value(intervalKey).toInt();
    // The dialog edits the live map; only an accepted dialog writes into it.
    settingDialog.reset(new pluginSettingDialog(&settings, mainWidget));
    // The old interval is captured by value because show returns at once and this function is over
    // long before the dialog finishes. Ticks go on while it is open.
    connect(settingDialog.get(), &QDialog::finished, this,
            [this, previousInterval](int result) { applySettingDialog(result, previousInterval); });
    settingDialog->show();
}

void NimbetPlugin::applySettingDialog(int result, int previousInterval)
{
    if (result != QDialog::Accepted || !settingDialog)
        return;
    settingDialog->getDisplayContentSetting(&settings);
    writeConfig(&settings);
    restartTimerIfChanged(previousInterval);
}

void NimbetPlugin::restartTimerIfChanged(int previousInterval)
{
    // A new interval must never put off the tick that is already due, or a
    // stream of changes (the dock's daemon syncing, a script) would hold the
    // item still: the timer starts anew only when its first period ends no
    // later than the running one. Otherwise the new interval takes over at
    // the tick, from the timeout handler set up in init.
    const QVariant interval = settings.value(intervalKey);
    if (interval.toInt() == previousInterval)
        return;
    const int wanted = boundedInterval(interval);
    if (!refreshTimer->isActive() || wanted <= refreshTimer->remainingTime())
        refreshTimer->start(wanted);
}

void NimbetPlugin::openAboutDialog()
{
    // reset destroys an about dialog that is still around, so there is one at most.
    aboutDialog.reset(new AboutDialog(mainWidget));
    aboutDialog->show();
}
