// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A day in the dock, compressed: many ticks in chart mode must leave the
// resident size flat once the chart histories are full, and dialogs opened and
// replaced again and again must not pile up (the sanitizer build checks that
// nothing leaks).
#include "nimbetplugin.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "streamchart.h"

#include <QDialog>
#include <QFile>
#include <QtTest>

#include <memory>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#    define NIMBET_SANITIZED 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define NIMBET_SANITIZED 1
#    endif
#endif

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Counts item updates instead of recording them, so that the test itself
// does not grow with the tick count.
class CountingProxy : public RecordingProxy
{
public:
    void itemUpdate(PluginsItemInterface *const, const QString &) override { ++updates; }
    int updates = 0;
};

} // namespace

class TestEndurance : public QObject
{
    Q_OBJECT

private slots:
    void chartTicksKeepMemoryFlat();
    void dialogsReplacedDoNotPileUp();
};

void TestEndurance::chartTicksKeepMemoryFlat()
{
#ifdef NIMBET_SANITIZED
    // The sanitizer's quarantine grows with every free; it checks leaks here.
    const int ticks = 5000;
#else
    const int ticks = 100000;
#endif
    const int warmUp = 2000;
    ProcRoot root;
    CountingProxy dock;
    dock.store.insert(QStringLiteral("chartModeCheckBox"), 1);
    auto plugin = std::make_unique<NimbetPlugin>();
    plugin->setProcRoot(root.path());
    plugin->init(&dock);
    QWidget *item = plugin->itemWidget(QStringLiteral("nimbet"));
    QImage canvas(200, 40, QImage::Format_ARGB32_Premultiplied);

    qint64 afterWarmUp = 0;
    quint64 busy = 0, idle = 0, rx = 0, tx = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
        // Counters move a little each tick, as on a working machine.
        busy += 3 + tick % 7;
        idle += 10;
        rx += 1000 + tick % 5000;
        tx += 300;
        QVERIFY(root.write(QStringLiteral("stat"), ProcRoot::stat(busy, 0, busy / 2, idle)));
        QVERIFY(root.write(QStringLiteral("meminfo"),
                           ProcRoot::meminfo(16000000, 8000000 + tick % 1000, 1000000, 900000)));
        QVERIFY(root.write(QStringLiteral("net/dev"), ProcRoot::netDev(rx, tx)));
        QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
        if (tick % 100 == 0)
            item->render(&canvas);
        if (tick == warmUp)
            afterWarmUp = residentBytes();
    }
    const qint64 growth = residentBytes() - afterWarmUp;
    qInfo("resident size after %d ticks: %+lld bytes since tick %d", ticks, growth, warmUp);

    QCOMPARE(dock.updates, ticks);
    const QList<StreamChart *> charts = item->findChildren<StreamChart *>();
    QCOMPARE(charts.size(), 3);
    for (StreamChart *chart : charts)
        QCOMPARE(chart->samples().size(), 40);
#ifndef NIMBET_SANITIZED
    // The histories are full long before the warm-up ends; what is left is
    // allocator noise, far below one byte per tick.
    QVERIFY2(growth < 1024 * 1024, qPrintable(QString::number(growth)));
#endif
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestEndurance::dialogsReplacedDoNotPileUp()
{
    RecordingProxy dock;
    auto plugin = std::make_unique<NimbetPlugin>();
    plugin->init(&dock);
    QWidget *item = plugin->itemWidget(QStringLiteral("nimbet"));
    for (int i = 0; i < 1000; ++i) {
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("setting"), false);
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("about"), false);
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCOMPARE(item->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    const auto open = item->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly);
    for (QDialog *dialog : open)
        dialog->reject();
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestEndurance)
#include "tst_endurance.moc"
