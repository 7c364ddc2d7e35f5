// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef NIMBETPLUGIN_H
#define NIMBETPLUGIN_H

#include "commandprobe.h"
#include "cputemperaturefiles.h"
#include "dialogowner.h"
#include "info.h"
#include "pluginsiteminterface.h"
#include "settings.h"
#include "translation.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <cstdio>
#include <memory>

class QDBusConnection;
class QTimer;
class GioLauncher;
class MainWidget;
class WidgetPlugin;
class pluginSettingDialog;
class AboutDialog;

namespace Dock {
class TipsWidget;
}

// The docks accept different "api" values, so each module built from this class
// names its own metadata file when moc reads this header (src/CMakeLists.txt).
#ifndef NIMBET_PLUGIN_METADATA
#    define NIMBET_PLUGIN_METADATA "../nimbet.json"
#endif

class NimbetPlugin : public QObject, public PluginsItemInterface
{
    Q_OBJECT
    Q_INTERFACES(PluginsItemInterface)
    Q_PLUGIN_METADATA(IID "com.deepin.dock.PluginsItemInterface" FILE NIMBET_PLUGIN_METADATA)

    // Folder the kernel's counter files are read from. Always "/proc" in the
    // dock; a test host points it at fixture files.
    Q_PROPERTY(QString procRoot READ procRoot WRITE setProcRoot)
    // Folder the CPU temperature files and the network devices are looked
    // up in. Always "/sys" in the dock; a test host points it at a fixture
    // tree.
    Q_PROPERTY(QString sysRoot READ sysRoot WRITE setSysRoot)

    // How a plug-in loader host places the item (Dock::PluginFlag): on the
    // dock, as deepin's own status items are.
    Q_PROPERTY(int pluginFlags READ pluginFlags CONSTANT)

public:
    explicit NimbetPlugin(QObject *parent = nullptr);
    ~NimbetPlugin() override;

    const QString pluginName() const override;
    const QString pluginDisplayName() const override;
    void init(PluginProxyInterface *proxyInter) override;
    QWidget *itemWidget(const QString &itemKey) override;
    QWidget *itemTipsWidget(const QString &itemKey) override;
    QWidget *itemPopupApplet(const QString &itemKey) override;
    const QString itemContextMenu(const QString &itemKey) override;
    void invokedMenuItem(const QString &itemKey, const QString &menuId,
                         const bool checked) override;
    bool pluginIsAllowDisable() override;
    bool pluginIsDisable() override;
    void pluginStateSwitched() override;
    void displayModeChanged(const Dock::DisplayMode displayMode) override;
    void positionChanged(const Dock::Position position) override;
    void pluginSettingsChanged() override;
    PluginSizePolicy pluginSizePolicy() const override;

    void readConfig(Settings *settings);
    void writeConfig(Settings *settings);

    static QString toHumanRead(quint64 value, const char *unit);

    // The update interval as the timer and the rate arithmetic use it: the
    // stored value bounded to what the settings dialog offers, so that a
    // hand-edited store cannot make the dock's GUI thread spin.
    static int boundedInterval(const QVariant &stored);

    static constexpr int pluginFlags()
    {
        return Dock::InTrayArea | Dock::Draggable | Dock::AcceptsDrops | Dock::Removable;
    }

    QString procRoot() const { return m_procRoot; }
    void setProcRoot(const QString &root) { m_procRoot = root; }
    QString sysRoot() const { return temperatureFiles.root(); }
    void setSysRoot(const QString &root);

    // The latest sample. A tick that ended early leaves part of it from the
    // tick before.
    const Info &sample() const { return info; }

    // True while a probe started by a paced tick has not delivered its
    // reading yet.
    bool probing() const;

    struct SettingItem
    {
        QString key;
        QVariant defaultValue;
    };
    static constexpr int settingCount = 39;
    static const SettingItem settingItems[settingCount];

private slots:
    void refreshInfo();
    void updateWidget(Dock::TipsWidget *widget);

private:
    void openSettingDialog();
    void applySettingDialog(int result, int previousInterval);
    void restartTimerIfChanged(int previousInterval);
    void openAboutDialog();
    void launchSystemMonitor();
    void launchThrough(const QDBusConnection &bus);

    // Sampler state: kept across ticks so that loads and rates can be taken
    // against the previous reading.
    FILE *stream = nullptr;
    char lineBuffer[1024] = {};
    char wordBuffer[1024] = {};
    quint64 prevCpuTotal = 0;
    quint64 prevCpuBusy = 0;
    quint64 memTotal = 0;
    quint64 memAvailable = 0;
    quint64 swapTotal = 0;
    quint64 swapFree = 0;
    qint32 swapPercent = 0;
    QString swapText;
    quint64 rxTotal = 0;
    quint64 txTotal = 0;
    quint64 rxRate = 0;
    quint64 txRate = 0;
    double batteryPower = -1.0;
    qint32 probeCounter = 0;
    // Owned here and deleted first in the destructor, which kills what they
    // still run; created with the first probe round.
    std::unique_ptr<CommandProbe> batteryProbe;
    std::unique_ptr<CommandProbe> temperatureProbe;
    // Where sensors has no Core 0 line.
    CpuTemperatureFiles temperatureFiles;
    // The interfaces the sums were taken over at the last tick: another
    // choice starts the sums afresh.
    int countedChoice = -1;
    QByteArray countedName;
    QByteArray netClassPath = "/sys/class/net/";

    QFont tipsFont;
    Dock::Position dockPosition = Dock::Top;
    Settings settings;
    Info info;
    QTimer *refreshTimer = nullptr;
    // Guarded: the dock may delete either widget before it destroys the
    // plug-in (the tooltip goes with the popup the dock moved it into).
    QPointer<MainWidget> mainWidget;
    QPointer<Dock::TipsWidget> tipsWidget;
    DialogOwner<pluginSettingDialog> settingDialog;
    DialogOwner<AboutDialog> aboutDialog;
    WidgetPlugin *widgetPlugin = nullptr;
    // For a host that has never connected to the session bus; made with the
    // first launch there.
    GioLauncher *gioLauncher = nullptr;

    QString m_procRoot = QStringLiteral("/proc");

    // The menu's, the name's and the dialogs' texts in the dock's language,
    // installed by init.
    Translation translation;

    // The steps of one tick; each returns false when the tick has to end.
    FILE *openProcFile(const char *name);
    bool sampleCpu();
    bool sampleMemory();
    bool sampleNetwork(int intervalMs);
    bool counts(const char *name, int choice, const QByteArray &wanted) const;
    bool hasDevice(const char *name) const;
    void runProbes();
    void takeBattery(CommandProbe::Outcome outcome);
    void takeTemperature(CommandProbe::Outcome outcome);
    // A tick hands on a new sample; a probe's reading that comes in later
    // only the figures it changed.
    enum class Sample { New, Reading };
    void handOff(Sample sample);
};

#endif // NIMBETPLUGIN_H
