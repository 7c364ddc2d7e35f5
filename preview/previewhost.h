// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock, as far as one plug-in can tell: loads the plug-in by its interface
// id, publishes the dock position, shows the plug-in's items in a strip with
// their tooltips and context menus, and keeps the plug-in's values in the
// dock's own store.
#ifndef PREVIEWHOST_H
#define PREVIEWHOST_H

#include "dockconstants.h"
#include "pluginproxyinterface.h"
#include "pluginstore.h"

#include <DGuiApplicationHelper>

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariantMap>

#include <memory>

class DockStrip;
class PluginsItemInterface;
class QMenu;
class QPluginLoader;
class TooltipPopup;

class PreviewHost : public QObject, public PluginProxyInterface
{
    Q_OBJECT

public:
    struct Colours
    {
        QColor background;
        QColor handle;
        QColor tipBackground;
        QColor tipBorder;
        QColor tipText;
    };

    // What a screenshot holds; rectangles are in the image's coordinates.
    struct Snapshot
    {
        QImage image;
        QRect strip;
        QRect tooltip;        // empty without a tooltip
        QRect tooltipContent; // the plug-in's tooltip widget within it
        QList<QPair<QString, QRect>> items;
        QStringList hiddenItems;
    };

    static constexpr int hoverDelayMs = 300;

    // earlierStoreFile: an INI store of an earlier version, carried over when
    // storeFile does not exist yet (see PluginStore).
    explicit PreviewHost(const QString &storeFile, const QString &earlierStoreFile = QString(),
                         QObject *parent = nullptr);
    ~PreviewHost() override;

    // Loads the module, checks its metadata as the dock does and takes its
    // plug-in object. On failure *error says why.
    bool load(const QString &fileName, QString *error);
    PluginsItemInterface *plugin() const { return pluginItem; }
    QString pluginFile() const;
    QJsonObject pluginMetaData() const; // the plug-in's own metadata file

    PluginStore &store() { return pluginStore; }

    // Values the plug-in reads this run in place of its stored ones (--set,
    // a replay's interval); they are never written to the store. When the
    // plug-in saves another value for such a key (the user changed it in
    // its settings dialog), that one is stored and read from then on.
    void setRunValues(const QVariantMap &values) { runValues = values; }
    QVariantMap runValuesLeft() const { return runValues; }

    // Points the plug-in's sampler at another folder laid out like /proc;
    // false when the plug-in has no such seam.
    bool setProcRoot(const QString &root);

    void setDockSize(int pixels);
    // For this run only (--theme); the host menu's choice is kept for the
    // next run as well.
    void setTheme(Dtk::Gui::DGuiApplicationHelper::ColorType type);
    void chooseTheme(Dtk::Gui::DGuiApplicationHelper::ColorType type);
    static Colours coloursFor(Dtk::Gui::DGuiApplicationHelper::ColorType type);
    // The theme of a run that neither the command line nor the store names
    // one for: the desktop's where it says which it uses (through DTK's
    // platform theme, as on Deepin), else dark, as the dock starts, which
    // the plug-in's default white text is made for.
    static Dtk::Gui::DGuiApplicationHelper::ColorType defaultTheme();

    // Publishes the position, initialises the plug-in and shows the strip.
    void start(Dock::Position position);

    Dock::Position position() const { return dockPosition; }
    // Moves the strip, as the host menu and dragging the handle do, and
    // keeps the edge for the next run.
    void setPosition(Dock::Position position);

    // Where the user left the strip and the theme they chose, kept in the
    // store beside the plug-in's values, in a group of the preview's own.
    static const QString ownGroup;
    Dock::Position storedPosition(Dock::Position fallback);
    Dtk::Gui::DGuiApplicationHelper::ColorType
    storedTheme(Dtk::Gui::DGuiApplicationHelper::ColorType fallback);
    void switchPluginState();

    bool isItemShown(const QString &key) const;
    bool showTooltip(const QString &key);
    void hideTooltip();
    std::unique_ptr<QMenu> createItemMenu(const QString &key);
    std::unique_ptr<QMenu> createHostMenu();
    Snapshot snapshot();

    DockStrip *strip() const { return dockStrip.get(); }
    TooltipPopup *tooltip() const { return popup.get(); }

    // The plug-in prefers the dock's GSettings key to this host's store. The
    // preview runs GSettings in memory (see main), and there empties that key,
    // so the plug-in falls back to this host's store. Returns whether the
    // dock's schema is installed at all.
    static bool detachDockSettings();

    // PluginProxyInterface
    void itemAdded(PluginsItemInterface *const itemInter, const QString &itemKey) override;
    void itemUpdate(PluginsItemInterface *const itemInter, const QString &itemKey) override;
    void itemRemoved(PluginsItemInterface *const itemInter, const QString &itemKey) override;
    void requestWindowAutoHide(PluginsItemInterface *const itemInter, const QString &itemKey,
                               const bool autoHide) override;
    void requestRefreshWindowVisible(PluginsItemInterface *const itemInter,
                                     const QString &itemKey) override;
    void requestSetAppletVisible(PluginsItemInterface *const itemInter, const QString &itemKey,
                                 const bool visible) override;
    void saveValue(PluginsItemInterface *const itemInter, const QString &key,
                   const QVariant &value) override;
    const QVariant getValue(PluginsItemInterface *const itemInter, const QString &key,
                            const QVariant &fallback) override;
    void removeValue(PluginsItemInterface *const itemInter, const QStringList &keyList) override;

signals:
    void itemUpdated(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTheme();
    void setWidgetPalette(const QPalette &palette);
    void relayout();
    // Keeps the tooltip beside its item after the strip was laid out.
    void followStrip();
    void hoverStarted(const QString &key);
    void hoverEnded(const QString &key);
    void showItemMenu(const QString &key, const QPoint &globalPos);
    void showHostMenu(const QPoint &globalPos);

    std::unique_ptr<QPluginLoader> loader;
    PluginsItemInterface *pluginItem = nullptr;
    QPointer<QObject> pluginObject;
    PluginStore pluginStore;
    QVariantMap runValues;
    std::unique_ptr<DockStrip> dockStrip;
    std::unique_ptr<TooltipPopup> popup;
    QPalette startPalette;
    bool settingWidgetPalette = false;
    QTimer hoverTimer;
    QString hoverKey;
    Dock::Position dockPosition = Dock::Bottom;
};

#endif // PREVIEWHOST_H
