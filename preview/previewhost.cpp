// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "previewhost.h"

#include "dockschema.h"
#include "dockstrip.h"
#include "itemslot.h"
#include "menudescription.h"
#include "pluginsiteminterface.h"
#include "previewoptions.h"
#include "qtcompat.h"
#include "tooltippopup.h"

#include <DPlatformTheme>

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QJsonValue>
#include <QMenu>
#include <QPainter>
#include <QPluginLoader>

using Dtk::Gui::DGuiApplicationHelper;

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {
const QString dockInterfaceId = QStringLiteral(ModuleInterface_iid);
const QString positionKey = QStringLiteral("position");
const QString themeKey = QStringLiteral("theme");
// Every widget's class palette: see applyTheme.
const char *const widgetClass = "QWidget";

// Whether DTK's platform theme is loaded, which hands the palette of the
// type DTK was set to on to Qt's widgets. Elsewhere DTK keeps its palette
// to itself.
bool dtkThemesWidgets()
{
    return DGuiApplicationHelper::testAttribute(DGuiApplicationHelper::IsDeepinPlatformTheme);
}
} // namespace

const QString PreviewHost::ownGroup = QStringLiteral("nimbet-preview");

PreviewHost::PreviewHost(const QString &storeFile, const QString &earlierStoreFile, QObject *parent)
    : QObject(parent)
    , pluginStore(storeFile, earlierStoreFile)
    , dockStrip(std::make_unique<DockStrip>())
    , popup(std::make_unique<TooltipPopup>())
    , startPalette(QApplication::palette())
{
    // The theme chosen here is kept in this host's store, and only there.
    QtCompat::keepPaletteTypeUnsaved();
    hoverTimer.setSingleShot(true);
    hoverTimer.setInterval(hoverDelayMs);
    connect(&hoverTimer, &QTimer::timeout, this, [this] { showTooltip(hoverKey); });
    connect(dockStrip.get(), &DockStrip::hostMenuRequested, this, &PreviewHost::showHostMenu);
    connect(dockStrip.get(), &DockStrip::moveRequested, this, &PreviewHost::setPosition);
    connect(dockStrip.get(), &DockStrip::laidOut, this, &PreviewHost::followStrip);
    connect(DGuiApplicationHelper::instance(), &DGuiApplicationHelper::themeTypeChanged, this,
            &PreviewHost::applyTheme);
    // After DTK's own filter, so that this one sees the application's events first.
    qApp->installEventFilter(this);
    applyTheme();
}

PreviewHost::~PreviewHost()
{
    hoverTimer.stop();
    popup->hide();
    // Unloading the plug-in as the dock does: delete its object, which hands
    // its widgets to deferred deletion. Run those now, while the strip and the
    // popup that hold them still exist.
    // (Not through the loader: asked again, it would make a new object if
    // this one were already gone.)
    delete pluginObject.data();
    pluginItem = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!dtkThemesWidgets() && QApplication::palette(widgetClass) != startPalette)
        setWidgetPalette(startPalette);
}

bool PreviewHost::eventFilter(QObject *watched, QEvent *event)
{
    // Qt tells the application object of a palette given to a class of
    // widgets as of its own palette. DTK 6 takes that for a palette it did
    // not set and warns about it (DTK 5 listens only to the application's
    // own palette); the application object has no use for it either.
    if (settingWidgetPalette && watched == qApp
        && event->type() == QEvent::ApplicationPaletteChange)
        return true;
    return QObject::eventFilter(watched, event);
}

void PreviewHost::setWidgetPalette(const QPalette &palette)
{
    settingWidgetPalette = true;
    QApplication::setPalette(palette, widgetClass);
    settingWidgetPalette = false;
}

// Checks go from cheap to costly: the file, its metadata, the interface id, and only then the
// library itself, so no code of a file with the wrong id is run. On failure error holds the reason
// and must not be null; start() still works afterwards, with an empty strip.
bool PreviewHost::load(const QString &file, QString *error)
{
    // QPluginLoader looks for a relative name in Qt's library paths, not here.
    const QFileInfo info(file);
    if (!info.isFile()) {
        *error = QStringLiteral("there is no plug-in file %1").arg(file);
        return false;
    }
    const QString fileName = info.absoluteFilePath();
    loader = std::make_unique<QPluginLoader>(fileName);
    // Read from the file without loading the library; an empty object means that Qt found no
    // plug-in metadata.
    const QJsonObject meta = loader->metaData();
    if (meta.isEmpty()) {
        *error = QStringLiteral("%1 is not a Qt plug-in: %2").arg(fileName, loader->errorString());
        return false;
    }
    const QString iid = meta.value(QStringLiteral("IID")).toString();
    if (iid != dockInterfaceId) {
        *error = QStringLiteral("%1 is not a dock plug-in: its interface id is \"%2\", not \"%3\"")
                     .arg(fileName, iid, dockInterfaceId);
        return false;
    }
    QObject *instance = loader->instance();
    // A cast from null gives null, so a library that did not load and an object without the
    // interface meet in one check below, where instance tells them apart for the message.
    pluginItem = qobject_cast<PluginsItemInterface *>(instance);
    if (pluginItem)
        pluginObject = instance;
    if (!pluginItem) {
        *error = instance
            ? QStringLiteral("%1 does not implement the dock's plug-in interface").arg(fileName)
            : QStringLiteral("cannot load %1: %2").arg(fileName, loader->errorString());
        return false;
    }
    return true;
}

QString PreviewHost::pluginFile() const
{
    return loader ? loader->fileName() : QString();
}

QJsonObject PreviewHost::pluginMetaData() const
{
    // The loader's object wraps the plug-in's own JSON in "MetaData", beside fields such as "IID".
    // Before load() the result is empty.
    return loader ? loader->metaData().value(QStringLiteral("MetaData")).toObject() : QJsonObject();
}

bool PreviewHost::setProcRoot(const QString &root)
{
    // setProperty() returns true only for a property the class declares, so false means that there
    // is no plug-in or that it has no such writable property.
    return pluginObject && pluginObject->setProperty("procRoot", root);
}

void PreviewHost::setDockSize(int pixels)
{
    dockStrip->setThickness(pixels);
}

PreviewHost::Colours PreviewHost::coloursFor(DGuiApplicationHelper::ColorType type)
{
    // Everything but DarkType gets the light set, UnknownType included.
    if (type == DGuiApplicationHelper::DarkType)
        return { QColor(36, 36, 36), QColor(128, 128, 128), QColor(24, 24, 24), QColor(72, 72, 72),
                 QColor(Qt::white) };
    return { QColor(236, 236, 236), QColor(128, 128, 128), QColor(250, 250, 250),
             QColor(200, 200, 200), QColor(26, 26, 26) };
}

// Does not store the choice, which is what lets a theme from the command line last for one run;
// chooseTheme() is the variant that keeps it. applyTheme() is called directly because going from
// "system" to "light" on a light desktop changes the palette type but not the resulting theme, so
// the change signal cannot be relied on.
void PreviewHost::setTheme(DGuiApplicationHelper::ColorType type)
{
    DGuiApplicationHelper::instance()->setPaletteType(type);
    applyTheme();
}

void PreviewHost::chooseTheme(DGuiApplicationHelper::ColorType type)
{
    setTheme(type);
    pluginStore.save(ownGroup, themeKey, PreviewOptions::themeName(type));
}

Dock::Position PreviewHost::storedPosition(Dock::Position fallback)
{
    Dock::Position position = fallback;
    // A value this version cannot read is left as it is and not used.
    PreviewOptions::positionFromName(
        pluginStore.value(ownGroup, positionKey, QVariant()).toString(), &position);
    return position;
}

DGuiApplicationHelper::ColorType PreviewHost::storedTheme(DGuiApplicationHelper::ColorType fallback)
{
    DGuiApplicationHelper::ColorType type = fallback;
    PreviewOptions::themeFromName(pluginStore.value(ownGroup, themeKey, QVariant()).toString(),
                                  &type);
    return type;
}

DGuiApplicationHelper::ColorType PreviewHost::defaultTheme()
{
    const Dtk::Gui::DPlatformTheme *theme = DGuiApplicationHelper::instance()->systemTheme();
    return theme && theme->isValid() && !theme->themeName().isEmpty()
        ? DGuiApplicationHelper::UnknownType
        : DGuiApplicationHelper::DarkType;
}

void PreviewHost::applyTheme()
{
    DGuiApplicationHelper *helper = DGuiApplicationHelper::instance();
    // The preview's menus and the plug-in's dialogs take their palette from
    // the application. Outside a Deepin desktop DTK's palette type never
    // reaches them, and DTK warns about any application palette it did not
    // set itself; the palette given to every widget class is left to Qt, so
    // that is where the chosen type's own goes (or, following the system,
    // the one Qt started with).
    if (!dtkThemesWidgets()) {
        const QPalette palette = helper->paletteType() == DGuiApplicationHelper::UnknownType
            ? startPalette
            : QPalette(DGuiApplicationHelper::standardPalette(helper->paletteType()));
        if (QApplication::palette(widgetClass) != palette)
            setWidgetPalette(palette);
    }
    const Colours colours = coloursFor(helper->themeType());
    dockStrip->setColours(colours.background, colours.handle);
    popup->setColours(colours.tipBackground, colours.tipBorder, colours.tipText);
}

void PreviewHost::start(Dock::Position position)
{
    // The plug-in reads the position in init, so it is published first.
    dockPosition = position;
    qApp->setProperty("Position", QVariant::fromValue(position));
    dockStrip->setPosition(position);
    if (pluginItem)
        pluginItem->init(this);
    // Runs even if init added no items, so the strip has its size and place before it is first
    // shown.
    relayout();
    dockStrip->show();
}

void PreviewHost::setPosition(Dock::Position position)
{
    // Choosing the current edge again, from the menu or by dragging, neither writes the store nor
    // disturbs the plug-in.
    if (position == dockPosition)
        return;
    pluginStore.save(ownGroup, positionKey, PreviewOptions::positionName(position));
    dockPosition = position;
    hideTooltip();
    // Set before positionChanged(), so a plug-in that reads the property there sees the new edge.
    // The strip moves last, once the plug-in has had its chance to reshape the item.
    qApp->setProperty("Position", QVariant::fromValue(position));
    if (pluginItem)
        pluginItem->positionChanged(position);
    dockStrip->setPosition(position);
}

void PreviewHost::switchPluginState()
{
    if (pluginItem && pluginItem->pluginIsAllowDisable())
        pluginItem->pluginStateSwitched();
}

void PreviewHost::relayout()
{
    dockStrip->relayout();
}

void PreviewHost::followStrip()
{
    if (!popup->isVisible())
        return;
    const ItemSlot *slot = dockStrip->findSlot(popup->key());
    // The layout may have come from itemRemoved(), which hides the slot; a tooltip without its
    // item is taken down rather than moved.
    if (!slot || slot->isHidden()) {
        hideTooltip();
        return;
    }
    // Both rectangles are in screen coordinates: the slot is a child and has to be mapped, while
    // the strip is a top-level window whose geometry already is.
    popup->moveBeside(QRect(slot->mapToGlobal(QPoint(0, 0)), slot->size()), dockStrip->geometry(),
                      dockPosition);
}

bool PreviewHost::isItemShown(const QString &key) const
{
    const ItemSlot *slot = dockStrip->findSlot(key);
    // isHidden() looks at the slot's own flag, so the answer is the same before the strip itself
    // is on screen, which isVisible() would not give.
    return slot && !slot->isHidden() && slot->itemWidget();
}

// Returns false, leaving the popup as it was, when the item is not shown or the plug-in has no
// tooltip for it. The hover timer ignores the result.
bool PreviewHost::showTooltip(const QString &key)
{
    if (!pluginItem || !isItemShown(key))
        return false;
    // Asked afresh on every hover: the plug-in refreshes the text on request.
    QWidget *tips = pluginItem->itemTipsWidget(key);
    if (!tips)
        return false;
    const ItemSlot *slot = dockStrip->findSlot(key);
    popup->showFor(key, tips, QRect(slot->mapToGlobal(QPoint(0, 0)), slot->size()),
                   dockStrip->geometry(), dockPosition);
    return true;
}

void PreviewHost::hideTooltip()
{
    // Without this a hover already counting down would open the tooltip over a menu that was just
    // opened.
    hoverTimer.stop();
    popup->hide();
}

void PreviewHost::hoverStarted(const QString &key)
{
    hoverKey = key;
    // start() on a running timer begins the delay again, so moving from one item to the next waits
    // the full time for the second.
    hoverTimer.start();
}

void PreviewHost::hoverEnded(const QString &key)
{
    // If the leave of one item arrives after another was entered, hoverKey already names the new
    // one and its countdown must go on.
    if (hoverKey == key)
        hoverTimer.stop();
    if (popup->key() == key)
        popup->hide();
}

// Returns null without a plug-in or when the description has no usable entries, and showItemMenu()
// then opens nothing.
std::unique_ptr<QMenu> PreviewHost::createItemMenu(const QString &key)
{
    if (!pluginItem)
        return nullptr;
    const MenuDescription description = MenuDescription::fromJson(pluginItem->itemContextMenu(key));
    if (description.isEmpty())
        return nullptr;
    std::unique_ptr<QMenu> menu = description.createMenu();
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        connect(action, &QAction::triggered, this, [this, key, action] {
            // Qt toggles a checkable action before it emits triggered, so isChecked() is the new
            // state: clicking an unchecked entry reports true.
            if (pluginItem)
                pluginItem->invokedMenuItem(key, action->data().toString(), action->isChecked());
        });
    }
    return menu;
}

void PreviewHost::showItemMenu(const QString &key, const QPoint &globalPos)
{
    hideTooltip();
    // exec() blocks until the menu closes, and the pointer keeps the menu and its actions alive
    // for that time.
    if (std::unique_ptr<QMenu> menu = createItemMenu(key))
        menu->exec(globalPos);
}

std::unique_ptr<QMenu> PreviewHost::createHostMenu()
{
    auto menu = std::make_unique<QMenu>();
    if (pluginItem) {
        // The items' own menus, also here: a keyboard reaches the handle, and
        // through it the plug-in's settings, but not the items themselves.
        const QList<ItemSlot *> itemSlots = dockStrip->itemSlotList();
        for (const ItemSlot *slot : itemSlots) {
            if (!isItemShown(slot->key()))
                continue;
            std::unique_ptr<QMenu> items = createItemMenu(slot->key());
            if (!items)
                continue;
            items->setTitle(itemSlots.size() > 1 ? QStringLiteral("%1: %2").arg(
                                pluginItem->pluginDisplayName(), slot->key())
                                                 : pluginItem->pluginDisplayName());
            items->setObjectName(QStringLiteral("item-menu-") + slot->key());
            QMenu *owned = items.release();
            owned->setParent(menu.get(), owned->windowFlags());
            menu->addMenu(owned);
        }
        if (menu->isEmpty()) {
            QAction *title = menu->addAction(pluginItem->pluginDisplayName());
            title->setEnabled(false);
        }
        menu->addSeparator();
    }

    QMenu *positions = menu->addMenu(tr("Position"));
    auto *positionGroup = new QActionGroup(positions);
    const Dock::Position edges[] = { Dock::Top, Dock::Right, Dock::Bottom, Dock::Left };
    const char *const labels[]
        = { QT_TR_NOOP("Top"), QT_TR_NOOP("Right"), QT_TR_NOOP("Bottom"), QT_TR_NOOP("Left") };
    for (int index = 0; index < 4; ++index) {
        const Dock::Position edge = edges[index];
        QAction *action = positions->addAction(tr(labels[index]));
        action->setObjectName(QStringLiteral("position-") + PreviewOptions::positionName(edge));
        action->setCheckable(true);
        action->setChecked(edge == dockPosition);
        positionGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, edge] { setPosition(edge); });
    }

    QAction *enabled = menu->addAction(tr("Plug-in enabled"));
    enabled->setObjectName(QStringLiteral("plugin-enabled"));
    enabled->setCheckable(true);
    enabled->setChecked(pluginItem && !pluginItem->pluginIsDisable());
    enabled->setEnabled(pluginItem && pluginItem->pluginIsAllowDisable());
    connect(enabled, &QAction::triggered, this, &PreviewHost::switchPluginState);

    QMenu *themes = menu->addMenu(tr("Theme"));
    auto *themeGroup = new QActionGroup(themes);
    const DGuiApplicationHelper::ColorType types[]
        = { DGuiApplicationHelper::UnknownType, DGuiApplicationHelper::LightType,
            DGuiApplicationHelper::DarkType };
    const char *const themeNames[] = { "system", "light", "dark" };
    const char *const themeLabels[]
        = { QT_TR_NOOP("Follow the system"), QT_TR_NOOP("Light"), QT_TR_NOOP("Dark") };
    const DGuiApplicationHelper::ColorType current
        = DGuiApplicationHelper::instance()->paletteType();
    for (int index = 0; index < 3; ++index) {
        const DGuiApplicationHelper::ColorType type = types[index];
        QAction *action = themes->addAction(tr(themeLabels[index]));
        action->setObjectName(QStringLiteral("theme-") + QLatin1String(themeNames[index]));
        action->setCheckable(true);
        action->setChecked(type == current);
        themeGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, type] { chooseTheme(type); });
    }

    menu->addSeparator();
    QAction *quit = menu->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return menu;
}

void PreviewHost::showHostMenu(const QPoint &globalPos)
{
    hideTooltip();
    // The temporary pointer lives until the whole statement ends, so the menu outlasts exec().
    createHostMenu()->exec(globalPos);
}

PreviewHost::Snapshot PreviewHost::snapshot()
{
    relayout();
    // Layout requests normally wait for the event loop; sending them now gives the picture its
    // final sizes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // Asked after the layout, because followStrip() may have moved or hidden the tooltip during
    // it.
    const bool withTooltip = popup->isVisible();
    QRect bounds = dockStrip->geometry();
    if (withTooltip)
        bounds |= popup->geometry();
    // Subtracting this corner turns screen into image coordinates. A 520x40 strip at (700,1040)
    // with a 100x30 tooltip at (900,1000) gives bounds of 520x80 at (700,1000), so the strip lands
    // at (0,40) and the tooltip at (200,0).
    const QPoint origin = bounds.topLeft();
    const qreal ratio = dockStrip->devicePixelRatioF();

    Snapshot shot;
    // The image is sized in device pixels, so 520x80 at ratio 2 becomes 1040x160. With the ratio
    // set on it, the painter and all rectangles in the snapshot stay in logical units.
    shot.image = QImage(bounds.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shot.image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; filling it also keeps the area around the strip and
    // tooltip transparent.
    shot.image.fill(Qt::transparent);
    QPainter painter(&shot.image);
    shot.strip = dockStrip->geometry().translated(-origin);
    painter.drawPixmap(shot.strip.topLeft(), dockStrip->grab());
    if (withTooltip) {
        shot.tooltip = popup->geometry().translated(-origin);
        painter.drawPixmap(shot.tooltip.topLeft(), popup->grab());
        if (const QWidget *content = popup->content())
            shot.tooltipContent = QRect(content->mapTo(popup.get(), QPoint(0, 0)), content->size())
                                      .translated(shot.tooltip.topLeft());
    }
    painter.end();

    const QList<ItemSlot *> shownSlots = dockStrip->itemSlotList();
    for (const ItemSlot *slot : shownSlots) {
        const QWidget *item = slot->itemWidget();
        // A slot whose item was deleted counts as hidden too. Both kinds are reported by key, so a
        // removed item can be told from one that was never added.
        if (!item || slot->isHidden()) {
            shot.hiddenItems.append(slot->key());
            continue;
        }
        // First relative to the strip, then shifted by the strip's place in the image: an item at
        // (8,4) in a strip at (0,40) is reported at (8,44).
        const QRect rect(item->mapTo(dockStrip.get(), QPoint(0, 0)), item->size());
        shot.items.append({ slot->key(), rect.translated(shot.strip.topLeft()) });
    }
    return shot;
}

bool PreviewHost::detachDockSettings()
{
    if (!DockSchema::usable())
        return DockSchema::installed();
    GSettings *settings = g_settings_new(DockSchema::id);
    gchar *value = g_settings_get_string(settings, DockSchema::key);
    if (*value)
        g_settings_set_string(settings, DockSchema::key, "");
    g_free(value);
    g_object_unref(settings);
    return true;
}

// ---------------------------------------------------------------------------
// What the plug-in calls.

void PreviewHost::itemAdded(PluginsItemInterface *const itemInter, const QString &itemKey)
{
    QWidget *widget = itemInter->itemWidget(itemKey);
    // No slot is made for a key without a widget, so the strip shows no empty place.
    if (!widget)
        return;
    ItemSlot *slot = dockStrip->findSlot(itemKey);
    // Slots outlive removal, so the signals are connected only when one is first made; connecting
    // again on re-adding would deliver each hover and menu request twice.
    if (!slot) {
        slot = dockStrip->slotFor(itemKey);
        connect(slot, &ItemSlot::hovered, this, &PreviewHost::hoverStarted);
        connect(slot, &ItemSlot::left, this, &PreviewHost::hoverEnded);
        connect(slot, &ItemSlot::contextMenuRequested, this, &PreviewHost::showItemMenu);
    }
    slot->setItemWidget(widget);
    // Undoes the hide() of an earlier itemRemoved(), bringing the item back in its old place in
    // the order.
    slot->show();
    relayout();
}

void PreviewHost::itemUpdate(PluginsItemInterface *const itemInter, const QString &itemKey)
{
    Q_UNUSED(itemInter);
    if (ItemSlot *slot = dockStrip->findSlot(itemKey)) {
        // Most ticks change only what the item shows: the strip is laid out
        // again only for a new size, and only the item is drawn again.
        dockStrip->followItems();
        if (QWidget *widget = slot->itemWidget())
            widget->update();
    }
    // Emitted for a key without a slot as well, and after any new layout, so listeners see the
    // item at its new size.
    emit itemUpdated(itemKey);
}

void PreviewHost::itemRemoved(PluginsItemInterface *const itemInter, const QString &itemKey)
{
    Q_UNUSED(itemInter);
    ItemSlot *slot = dockStrip->findSlot(itemKey);
    if (!slot)
        return;
    if (popup->key() == itemKey)
        hideTooltip();
    // The slot is hidden and not deleted: it keeps its widget, its connections and its place for a
    // later itemAdded() with the same key.
    slot->hide();
    relayout();
}

// The strip never hides itself and has no applets, so these requests have
// nothing to act on.
void PreviewHost::requestWindowAutoHide(PluginsItemInterface *const itemInter,
                                        const QString &itemKey, const bool autoHide)
{
    Q_UNUSED(itemInter);
    Q_UNUSED(itemKey);
    Q_UNUSED(autoHide);
}

void PreviewHost::requestRefreshWindowVisible(PluginsItemInterface *const itemInter,
                                              const QString &itemKey)
{
    Q_UNUSED(itemInter);
    Q_UNUSED(itemKey);
}

void PreviewHost::requestSetAppletVisible(PluginsItemInterface *const itemInter,
                                          const QString &itemKey, const bool visible)
{
    Q_UNUSED(itemInter);
    Q_UNUSED(itemKey);
    Q_UNUSED(visible);
}

void PreviewHost::saveValue(PluginsItemInterface *const itemInter, const QString &key,
                            const QVariant &value)
{
    const auto run = runValues.find(key);
    if (run != runValues.end()) {
        // The settings dialog writes every setting back when it is accepted:
        // the value this run was given stays out of the store, a new one
        // the user chose goes in.
        if (QJsonValue::fromVariant(run.value()) == QJsonValue::fromVariant(value))
            return;
        runValues.erase(run);
    }
    pluginStore.save(itemInter->pluginName(), key, value);
}

const QVariant PreviewHost::getValue(PluginsItemInterface *const itemInter, const QString &key,
                                     const QVariant &fallback)
{
    const auto run = runValues.constFind(key);
    if (run != runValues.constEnd())
        return run.value();
    return pluginStore.value(itemInter->pluginName(), key, fallback);
}

void PreviewHost::removeValue(PluginsItemInterface *const itemInter, const QStringList &keyList)
{
    pluginStore.remove(itemInter->pluginName(), keyList);
}
