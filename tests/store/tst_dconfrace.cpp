// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Nimbet saving its settings while another process writes another plug-in's
// member of the same key, on the real dconf backend (its own session bus and
// private config and runtime folders). Each trial resets the key, lets the
// other writer and writeConfig go at random moments and compares the outcome
// with the order the two actually took, from CLOCK_MONOTONIC stamps on both
// sides:
//   - the other write was acknowledged before writeConfig began: it must still
//     be in the key, and so must all 39 of Nimbet's values;
//   - the other writer read the key after Nimbet's write was acknowledged: both
//     must be in the key as well;
//   - the two overlapped: one of them may be lost (see below), but Nimbet's
//     member is all 39 values or none, never a part.
// What remains unguarded is the time from writeConfig's one read until the
// service has applied its one write: another write applied in that time is
// overwritten. Neither GSettings nor dconf offers a compare-and-swap to close
// it, and the dock's GUI thread cannot wait for the service.
#include "dockkey.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <ctime>
#include <memory>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

namespace {

qint64 now()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void spin(qint64 micros)
{
    const qint64 until = now() + micros * 1000;
    while (now() < until) { }
}

} // namespace

class TestDconfRace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void foreignWriteDuringSave();

private:
    bool ready = false;
};

void TestDconfRace::initTestCase()
{
    // The suite runs on the memory backend; this test asks for dconf.
    QCOMPARE(qgetenv("GSETTINGS_BACKEND"), QByteArray("dconf"));
    const char *backend = G_OBJECT_TYPE_NAME(g_settings_backend_get_default());
    if (qstrcmp(backend, "DConfSettingsBackend") != 0)
        QSKIP(qPrintable(QStringLiteral("the dconf GSettings backend is not installed "
                                        "(package dconf-gsettings-backend); GLib chose %1")
                             .arg(QLatin1String(backend))));
    const QStringList activatable
        = QDBusConnection::sessionBus().interface()->activatableServiceNames().value();
    if (!activatable.contains(QStringLiteral("ca.desrt.dconf")))
        QSKIP("the dconf settings service is not installed (package dconf-service)");
    ready = true;
}

void TestDconfRace::foreignWriteDuringSave()
{
    QVERIFY(ready);
    DockKey gsettings;
    gsettings.setText(QStringLiteral("{}"));
    g_settings_sync();

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(DCONF_WRITER), QStringList());
    QVERIFY(writer.waitForStarted(5000));
    QVERIFY(writer.waitForReadyRead(5000));
    QCOMPARE(writer.readLine(), QByteArray("ready\n"));

    RecordingProxy dock;
    std::unique_ptr<NimbetPlugin> plugin(new NimbetPlugin);
    plugin->init(&dock);
    Settings map;
    plugin->readConfig(&map);
    QCOMPARE(map.size(), 39);

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);
    const int trials = 90;
    int foreignFirst = 0, nimbetFirst = 0, overlapped = 0;
    int foreignLostInOverlap = 0, nimbetLostInOverlap = 0;
    QVector<qint64> windows, foreignWindows; // from the read until the service acknowledged
    for (int trial = 1; trial <= trials; ++trial) {
        gsettings.setText(QStringLiteral(R"({"other":{"n":0}})"));
        g_settings_sync();
        QCoreApplication::processEvents();

        // A third of the trials each: the other writer clearly first, Nimbet
        // clearly first, both within the same few milliseconds.
        qint64 foreignDelay = random.bounded(3000);
        qint64 ownDelay = random.bounded(3000);
        if (trial % 3 == 0)
            ownDelay += 20000;
        else if (trial % 3 == 1)
            foreignDelay += 20000;
        const int fontSize = 100 + trial;
        map.insert(QStringLiteral("fontSizeSpinBox"), fontSize);

        writer.write(QByteArray::number(trial) + ' ' + QByteArray::number(foreignDelay) + '\n');
        QVERIFY(writer.waitForBytesWritten(5000));
        spin(ownDelay);
        const qint64 saveBegin = now();
        plugin->writeConfig(&map);
        g_settings_sync();
        const qint64 saveAcknowledged = now();

        while (!writer.canReadLine())
            QVERIFY2(writer.waitForReadyRead(5000), "the other writer did not answer");
        const QList<QByteArray> stamps = writer.readLine().trimmed().split(' ');
        QCOMPARE(stamps.size(), 2);
        const qint64 foreignBegin = stamps.at(0).toLongLong();
        const qint64 foreignAcknowledged = stamps.at(1).toLongLong();
        windows << saveAcknowledged - saveBegin;
        foreignWindows << foreignAcknowledged - foreignBegin;

        const QByteArray text = gsettings.bytes();
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        const bool foreignKept
            = root.value(QStringLiteral("other")).toObject().value(QStringLiteral("n")).toInt()
            == trial;
        const QJsonObject own = root.value(QStringLiteral("nimbet")).toObject();
        const bool nimbetKept
            = own.size() == 39 && own.value(QStringLiteral("fontSizeSpinBox")).toInt() == fontSize;
        const QByteArray context = "trial " + QByteArray::number(trial) + ": " + text.left(200);
        // All of Nimbet's values or none of them, whatever the order.
        QVERIFY2(nimbetKept || own.isEmpty(), context.constData());

        if (foreignAcknowledged < saveBegin) {
            ++foreignFirst;
            QVERIFY2(foreignKept, ("other write lost, " + context).constData());
            QVERIFY2(nimbetKept, ("Nimbet's values lost, " + context).constData());
        } else if (foreignBegin > saveAcknowledged) {
            ++nimbetFirst;
            QVERIFY2(foreignKept, ("other write lost, " + context).constData());
            QVERIFY2(nimbetKept, ("Nimbet's values lost, " + context).constData());
        } else {
            ++overlapped;
            foreignLostInOverlap += !foreignKept;
            nimbetLostInOverlap += !nimbetKept;
        }
    }
    std::sort(windows.begin(), windows.end());
    std::sort(foreignWindows.begin(), foreignWindows.end());
    qInfo("%d trials: other writer first %d, Nimbet first %d, overlapping %d "
          "(other write lost %d, Nimbet's lost %d); read to acknowledged write: "
          "writeConfig median %lld us, max %lld us; other writer median %lld us",
          trials, foreignFirst, nimbetFirst, overlapped, foreignLostInOverlap, nimbetLostInOverlap,
          windows.at(trials / 2) / 1000, windows.last() / 1000,
          foreignWindows.at(trials / 2) / 1000);
    // Both orders must have been seen often enough for the trials to mean something.
    QVERIFY2(foreignFirst >= trials / 6, "too few trials with the other writer first");
    QVERIFY2(nimbetFirst >= trials / 6, "too few trials with Nimbet first");
    QCOMPARE(dock.count(QStringLiteral("saveValue")), 0);

    writer.closeWriteChannel();
    QVERIFY(writer.waitForFinished(5000));
    QCOMPARE(writer.exitCode(), 0);
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestDconfRace)
#include "tst_dconfrace.moc"
