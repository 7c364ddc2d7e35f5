// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in dock plug-in for the preview host's tests. It records in the
// host's store what the host did to it (the position it saw in init, position
// changes, chosen menu entries, tooltip requests), takes its looks from values
// preset in the store, and paints plain colours the tests can look for.
#include "pluginsiteminterface.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPainter>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

namespace {

// Paints itself in one colour; the tooltip one in the bright-text colour of
// the palette it is given, as a dock tooltip is expected to.
class Swatch : public QWidget
{
public:
    // With brightText set, colour is ignored and the palette is read at each paint, so a new
    // palette shows at the next repaint.
    Swatch(const QColor &colour, bool brightText)
        : colour(colour)
        , brightText(brightText)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), brightText ? palette().brightText().color() : colour);
    }

private:
    QColor colour;
    bool brightText;
};

} // namespace

// stored() and record() go through the proxy that init() receives, so methods that use them must
// not be called before it. The widgets have no parent and belong to this object, not to the host
// that shows them.
class FakePlugin : public QObject, public PluginsItemInterface
{
    Q_OBJECT
    Q_INTERFACES(PluginsItemInterface)
    Q_PLUGIN_METADATA(IID "com.deepin.dock.PluginsItemInterface" FILE "fakeplugin.json")

public:
    // The pointers are null if init() never ran. deleteLater() only queues the deletion, and
    // Swatch's code lives in this library, so the queued deletions have to be delivered before the
    // library is unloaded.
    ~FakePlugin() override
    {
        if (item)
            item->deleteLater();
        if (tips)
            tips->deleteLater();
    }

    const QString pluginName() const override { return QStringLiteral("fake"); }
    const QString pluginDisplayName() const override { return QStringLiteral("Fake"); }

    void init(PluginProxyInterface *proxy) override
    {
        m_proxyInter = proxy;
        // Read here, not later, so a position published after init() would be recorded as missing:
        // -1 stands for a property that holds no position.
        const QVariant position = qApp->property("Position");
        record(QStringLiteral("seenPosition"),
               position.canConvert<Dock::Position>() ? int(position.value<Dock::Position>()) : -1);

        // Size, colour, growth and interval are read once, so they must be preset before init();
        // "menu", "allowDisable" and "enable" are read anew at each call.
        width = stored(QStringLiteral("itemWidth"), 30).toInt();
        height = stored(QStringLiteral("itemHeight"), 20).toInt();
        item = new Swatch(
            QColor(stored(QStringLiteral("itemColour"), QStringLiteral("#00c000")).toString()),
            false);
        item->setFixedSize(width, height);
        tips = new Swatch(Qt::black, true);
        tips->setFixedSize(50, 16);

        // Announced after both widgets exist, so a host that asks for them from within itemAdded()
        // gets real pointers.
        if (!pluginIsDisable())
            m_proxyInter->itemAdded(this, pluginName());

        growBy = stored(QStringLiteral("growBy"), 0).toInt();
        // The timer also runs while the item is disabled, so updates are reported then too.
        connect(&ticker, &QTimer::timeout, this, &FakePlugin::tick);
        ticker.start(stored(QStringLiteral("interval"), 100).toInt());
    }

    QWidget *itemWidget(const QString &key) override
    {
        return key == pluginName() ? item : nullptr;
    }

    QWidget *itemTipsWidget(const QString &key) override
    {
        if (key != pluginName())
            return nullptr;
        // The count lives in the store, where a test can read it: two showings leave 2. A foreign
        // key returns earlier and is not counted.
        record(QStringLiteral("tipsRequests"),
               stored(QStringLiteral("tipsRequests"), 0).toInt() + 1);
        return tips;
    }

    QWidget *itemPopupApplet(const QString &) override { return nullptr; }

    // A preset is passed on as it stands, even when it is empty or no JSON, which lets a test hand
    // the host an unusable menu. Only an unset key leads to the built-in entries.
    const QString itemContextMenu(const QString &) override
    {
        const QVariant preset = stored(QStringLiteral("menu"), QVariant());
        if (preset.isValid())
            return preset.toString();
        QVariantList items;
        items << QVariantMap { { QStringLiteral("itemId"), QStringLiteral("first") },
                               { QStringLiteral("itemText"), QStringLiteral("First") },
                               { QStringLiteral("isActive"), true } }
              << QVariantMap { { QStringLiteral("itemId"), QStringLiteral("second") },
                               { QStringLiteral("itemText"), QStringLiteral("第二") },
                               { QStringLiteral("isActive"), false } };
        const QVariantMap menu { { QStringLiteral("checkableMenu"), false },
                                 { QStringLiteral("singleCheck"), false },
                                 { QStringLiteral("items"), items } };
        return QString::fromUtf8(QJsonDocument::fromVariant(menu).toJson());
    }

    void invokedMenuItem(const QString &key, const QString &id, const bool checked) override
    {
        record(
            QStringLiteral("invoked"),
            QStringLiteral("%1/%2/%3")
                .arg(key, id, checked ? QStringLiteral("checked") : QStringLiteral("unchecked")));
    }

    bool pluginIsAllowDisable() override
    {
        return stored(QStringLiteral("allowDisable"), true).toBool();
    }

    bool pluginIsDisable() override { return !stored(QStringLiteral("enable"), true).toBool(); }

    void pluginStateSwitched() override
    {
        // Read before the store changes, because pluginIsDisable() looks at the same value. The
        // old disabled state is also the new "enable" value: disabled gives true, and the item is
        // added.
        const bool wasDisabled = pluginIsDisable();
        record(QStringLiteral("enable"), wasDisabled);
        if (wasDisabled)
            m_proxyInter->itemAdded(this, pluginName());
        else
            m_proxyInter->itemRemoved(this, pluginName());
    }

    void displayModeChanged(const Dock::DisplayMode) override { }

    void positionChanged(const Dock::Position position) override
    {
        record(QStringLiteral("positionChanged"), int(position));
        record(QStringLiteral("positionChanges"),
               stored(QStringLiteral("positionChanges"), 0).toInt() + 1);
    }

    PluginSizePolicy pluginSizePolicy() const override { return Custom; }

private:
    QVariant stored(const QString &key, const QVariant &fallback)
    {
        return m_proxyInter->getValue(this, key, fallback);
    }

    void record(const QString &key, const QVariant &value)
    {
        m_proxyInter->saveValue(this, key, value);
    }

    // The size changes before the host is told, so it lays out the new one. From 30 with growBy 4
    // the widths run 34, 38, 42; with growBy 0 the update is still reported.
    void tick()
    {
        width += growBy;
        item->setFixedSize(width, height);
        m_proxyInter->itemUpdate(this, pluginName());
    }

    QWidget *item = nullptr;
    QWidget *tips = nullptr;
    QTimer ticker;
    int width = 0;
    int height = 0;
    int growBy = 0;
};

#include "fakeplugin.moc"
