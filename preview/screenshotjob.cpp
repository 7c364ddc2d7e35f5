// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshotjob.h"

#include "dockstrip.h"
#include "itemslot.h"
#include "previewhost.h"
#include "tooltippopup.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// In the image's own pixels, which differ from the widgets' when Qt scales.
QString rectText(const QRect &rect, qreal ratio)
{
    // Each number is scaled and rounded on its own, so x plus width can miss the rounded right
    // edge by a pixel: at ratio 1.5, x 1 and width 1 both become 2, while the true edge is 3.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(qRound(rect.x() * ratio))
        .arg(qRound(rect.y() * ratio))
        .arg(qRound(rect.width() * ratio))
        .arg(qRound(rect.height() * ratio));
}

} // namespace

ScreenshotJob::ScreenshotJob(PreviewHost *host, const Request &request, QObject *parent)
    : QObject(parent)
    , host(host)
    , request(request)
{
    timeout.setSingleShot(true);
    // The constructor's parameter hides the member of the same name, and the lambda captures only
    // this, so the member has to be reached through this->request.
    connect(&timeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the plug-in asked for %1 of %2 item updates within %3 ms")
                 .arg(updates)
                 .arg(this->request.ticks)
                 .arg(this->request.timeoutMs));
    });
}

QString ScreenshotJob::tooltipKey() const
{
    const QList<ItemSlot *> itemSlots = host->strip()->itemSlotList();
    // Takes the first shown item in the strip's list order; a null string means that none is
    // shown.
    for (const ItemSlot *slot : itemSlots) {
        if (host->isItemShown(slot->key()))
            return slot->key();
    }
    return QString();
}

// May emit finished before it returns: at once when the tooltip fails, or through shoot() when
// there are neither ticks nor a delay to wait for. Receivers have to be connected beforehand.
void ScreenshotJob::start()
{
    if (request.withTooltip) {
        // Shown from the start, as under a resting mouse pointer, so that the
        // plug-in keeps its text fresh on every tick.
        const QString key = tooltipKey();
        if (key.isEmpty() || !host->showTooltip(key)) {
            fail(key.isEmpty()
                     ? QStringLiteral("the plug-in shows no item to take a tooltip from")
                     : QStringLiteral("the plug-in gives no tooltip for item %1").arg(key));
            return;
        }
    }
    if (request.ticks > 0) {
        waitingForTicks = true;
        connect(host, &PreviewHost::itemUpdated, this, &ScreenshotJob::countUpdate);
        // The limit covers the wait for ticks alone; countUpdate() stops it before delayMs begins
        // to run.
        timeout.start(request.timeoutMs);
        return;
    }
    waitForDelay();
}

void ScreenshotJob::countUpdate()
{
    // The connection stays after the last awaited tick, so the flag is what keeps later updates
    // from starting a second shot. With ticks at 3, updates 1 and 2 return here and the third goes
    // on.
    if (!waitingForTicks || ++updates < request.ticks)
        return;
    waitingForTicks = false;
    timeout.stop();
    // Leave the plug-in's own update call before drawing.
    QTimer::singleShot(0, this, &ScreenshotJob::waitForDelay);
}

void ScreenshotJob::waitForDelay()
{
    if (request.delayMs > 0)
        QTimer::singleShot(request.delayMs, this, &ScreenshotJob::shoot);
    else
        shoot();
}

void ScreenshotJob::shoot()
{
    if (request.withTooltip) {
        // The dock asks for the tooltip widget whenever it shows it; do so
        // once more so that the text is the newest.
        const QString key = host->tooltip()->isVisible() ? host->tooltip()->key() : tooltipKey();
        if (key.isEmpty() || !host->showTooltip(key)) {
            fail(QStringLiteral("the tooltip went away before the screenshot"));
            return;
        }
    }
    const PreviewHost::Snapshot shot = host->snapshot();
    const QString fileName = QFileInfo(request.fileName).absoluteFilePath();
    // The result is not looked at: if the folder cannot be made, the save below fails and reports
    // it.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (!shot.image.save(fileName, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(fileName)));
        return;
    }

    const qreal ratio = shot.image.devicePixelRatio();
    QTextStream out(stdout);
    out << "screenshot " << QDir::toNativeSeparators(fileName) << ' ' << shot.image.width() << 'x'
        << shot.image.height() << '\n';
    out << "plugin " << QDir::toNativeSeparators(host->pluginFile()) << '\n';
    out << "strip " << rectText(shot.strip, ratio) << '\n';
    for (const auto &item : shot.items)
        out << "item " << item.first << ' ' << rectText(item.second, ratio) << '\n';
    for (const QString &key : shot.hiddenItems)
        out << "item " << key << " hidden\n";
    if (!shot.tooltip.isEmpty()) {
        out << "tooltip " << rectText(shot.tooltip, ratio) << '\n';
        out << "tooltip-content " << rectText(shot.tooltipContent, ratio) << '\n';
    }
    // The stream holds its text back until flushed or destroyed; without this the lines could come
    // out after finished had been emitted.
    out.flush();
    emit finished(0);
}

void ScreenshotJob::fail(const QString &message)
{
    // Clearing the flag makes updates that arrive after a timeout count for nothing, so they
    // cannot lead to a shot after the failure.
    waitingForTicks = false;
    timeout.stop();
    std::fprintf(stderr, "nimbet-preview: %s\n", qPrintable(message));
    emit finished(1);
}
