// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "benchhost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace {

const QString itemKey = QStringLiteral("nimbet");
// A tick that has not painted by then never will: the host has stopped
// waiting long before a person would notice.
const int tickDeadlineMs = 2000;

// Runs the event loop until the condition holds or the deadline passes.
template<typename Condition>
bool processUntil(Condition condition, int deadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

bool isChart(const QWidget *widget)
{
    return qstrcmp(widget->metaObject()->className(), "StreamChart") == 0;
}

bool exposed(QWidget *widget)
{
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

} // namespace

BenchHost::BenchHost(const QString &modulePath)
{
    m_loader.setFileName(modulePath);
}

BenchHost::~BenchHost()
{
    // The plug-in schedules its widgets for deletion; let that happen while
    // the strip still holds the item, then take the strip down.
    delete m_instance;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window.reset();
}

bool BenchHost::start(const Expected &expected, QString *error)
{
    m_instance = m_loader.instance();
    if (!m_instance) {
        *error
            = QStringLiteral("cannot load %1: %2").arg(m_loader.fileName(), m_loader.errorString());
        return false;
    }
    m_plugin = static_cast<PluginsItemInterface *>(
        m_instance->qt_metacast("com.deepin.dock.PluginsItemInterface"));
    if (!m_plugin) {
        *error = QStringLiteral("%1 is not a dock plug-in").arg(m_loader.fileName());
        return false;
    }

    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("nimbet-bench dock"));
    m_window->setWindowFlag(Qt::FramelessWindowHint);
    auto *layout = new QHBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // A dock's strip has its size before any item has data to show; a window
    // of no size is never exposed, and nothing in it is ever painted.
    m_window->resize(400, 40);
    qApp->setProperty("Position", QVariant::fromValue(Dock::Bottom));
    m_plugin->init(this);
    if (!m_item) {
        *error = QStringLiteral("the plug-in added no item");
        return false;
    }
    // The plug-in's own timer would slip ticks in between the timed ones.
    const QList<QTimer *> timers = m_instance->findChildren<QTimer *>();
    for (QTimer *timer : timers)
        timer->stop();

    m_window->show();
    if (expected.tooltip) {
        m_tooltip = m_plugin->itemTipsWidget(itemKey);
        if (!m_tooltip) {
            *error = QStringLiteral("the plug-in has no tooltip");
            return false;
        }
        m_tooltip->setWindowFlag(Qt::ToolTip);
        m_tooltip->move(0, 100);
        m_tooltip->show();
    }
    if (!processUntil(
            [this] { return exposed(m_window.get()) && (!m_tooltip || exposed(m_tooltip)); },
            tickDeadlineMs)) {
        *error = QStringLiteral("the item's window was never exposed");
        return false;
    }
    // The first tick builds the children; the ones after it are the steady state.
    if (!tick(error))
        return false;
    return watchChildren(expected, error) && tick(error);
}

bool BenchHost::watchChildren(const Expected &expected, QString *error)
{
    int labels = 0;
    int charts = 0;
    const QList<QWidget *> children = m_item->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->isVisible())
            continue;
        if (isChart(child))
            ++charts;
        else if (qobject_cast<QLabel *>(child))
            ++labels;
        else
            continue;
        watch(child);
    }
    if (m_tooltip)
        watch(m_tooltip);
    if (labels != expected.labels || charts != expected.charts) {
        *error = QStringLiteral("the item shows %1 labels and %2 charts, not %3 and %4")
                     .arg(labels)
                     .arg(charts)
                     .arg(expected.labels)
                     .arg(expected.charts);
        return false;
    }
    return true;
}

void BenchHost::watch(QWidget *widget)
{
    m_watched.insert(widget, 0);
    widget->installEventFilter(this);
}

bool BenchHost::allPainted() const
{
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        // Its accessible description is its lines as shown, so an unchanged
        // one means there was nothing new to paint.
        if (it.value() == 0
            && !(it.key() == m_tooltip && m_tooltip->accessibleDescription() == m_tooltipBefore))
            return false;
    }
    return true;
}

void BenchHost::settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool BenchHost::tick(QString *error)
{
    m_updates = 0;
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
        it.value() = 0;
    if (m_tooltip)
        m_tooltipBefore = m_tooltip->accessibleDescription();
    QMetaObject::invokeMethod(m_instance, "refreshInfo", Qt::QueuedConnection);
    const bool painted
        = processUntil([this] { return m_updates > 0 && allPainted(); }, tickDeadlineMs);
    // Whatever the tick left queued (a relayout, a second update) is its cost too.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ++m_ticks;
    if (!painted) {
        int unpainted = 0;
        for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it)
            unpainted += it.value() == 0;
        *error = QStringLiteral("tick %1 did not reach the screen: %2 itemUpdate calls, "
                                "%3 of %4 watched widgets never painted")
                     .arg(m_ticks)
                     .arg(m_updates)
                     .arg(unpainted)
                     .arg(m_watched.size());
        return false;
    }
    if (m_tooltip && m_tooltip->accessibleDescription() != m_tooltipBefore)
        ++m_tooltipChanges;
    if (m_updates != 1) {
        *error = QStringLiteral("tick %1 made %2 itemUpdate calls").arg(m_ticks).arg(m_updates);
        return false;
    }
    return true;
}

bool BenchHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        const auto it = m_watched.find(watched);
        if (it != m_watched.end()) {
            ++it.value();
            ++m_paints;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BenchHost::itemAdded(PluginsItemInterface *const item, const QString &key)
{
    if (item != m_plugin || key != itemKey || m_item)
        return;
    m_item = m_plugin->itemWidget(key);
    if (m_item)
        m_window->layout()->addWidget(m_item);
}

void BenchHost::itemUpdate(PluginsItemInterface *const, const QString &key)
{
    if (key != itemKey)
        return;
    ++m_updates;
    if (m_item)
        m_item->update();
}

void BenchHost::itemRemoved(PluginsItemInterface *const, const QString &key)
{
    if (key == itemKey && m_item)
        m_item->hide();
}
