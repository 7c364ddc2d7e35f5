// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every numeric setting, stored as no settings dialog would store it, in the
// shared document or in the dock's own store (the same test runs once with
// each): the plug-in starts and ticks in a few milliseconds, its item is no
// larger than the largest value the dialog allows makes it, and Qt has
// nothing to warn about. A spacing of INT_MAX used to hang the dock for good,
// a font size of 10,000 to take it past 4 GB.
#include "dockkey.h"
#include "nimbetplugin.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "settingbounds.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#    define NIMBET_SANITIZED 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define NIMBET_SANITIZED 1
#    endif
#endif

namespace {

#ifdef NIMBET_SANITIZED
const qint64 tickLimitMs = 200;
#else
const qint64 tickLimitMs = 50;
#endif

QStringList warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

bool isChartSetting(const QString &key)
{
    return key.contains(QLatin1String("Chart"))
        || ((key.startsWith(QLatin1String("net")) || key.startsWith(QLatin1String("cpu"))
             || key.startsWith(QLatin1String("mem")))
            && key.endsWith(QLatin1String("SpinBox")));
}

struct Outcome
{
    QSize item;
    qint64 slowestTickMs = 0;
};

} // namespace

class TestStoredBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileValue_data();
    void hostileValue();

private:
    // Starts the plug-in on a store holding `values`, ticks it twice and
    // paints its item.
    bool run(const QVariantMap &values, Outcome *outcome);
    // The largest item any value the dialog allows for `key` gives.
    QSize largestAllowed(const QString &key, const QVariantMap &base);

    bool sharedDocument = false;
    std::unique_ptr<DockKey> gsettings;
    QHash<QString, QSize> largest;
};

void TestStoredBounds::initTestCase()
{
    sharedDocument = DockKey::schemaInstalled();
    if (sharedDocument)
        gsettings.reset(new DockKey);
    qInfo("values stored in %s", sharedDocument ? "the shared document" : "the dock's own store");
    // Fonts and styles are loaded once per process, not by the ticks measured.
    Outcome warmUp;
    QVERIFY(run({}, &warmUp));
    QVERIFY(run({ { QStringLiteral("chartModeCheckBox"), 1 } }, &warmUp));
}

bool TestStoredBounds::run(const QVariantMap &values, Outcome *outcome)
{
    RecordingProxy dock;
    if (sharedDocument) {
        const QJsonObject own = QJsonObject::fromVariantMap(values);
        const QJsonObject root { { QStringLiteral("nimbet"), own } };
        gsettings->setBytes(QJsonDocument(root).toJson(QJsonDocument::Compact));
    } else {
        dock.store = values;
    }
    ProcRoot root;
    if (!root.write(QStringLiteral("stat"), ProcRoot::stat(100, 0, 100, 800))
        || !root.write(QStringLiteral("meminfo"),
                       ProcRoot::meminfo(1000000, 750000, 500000, 400000))
        || !root.write(QStringLiteral("net/dev"), ProcRoot::netDev(1000000, 500000)))
        return false;

    auto plugin = std::make_unique<NimbetPlugin>();
    plugin->setProcRoot(root.path());
    plugin->init(&dock);
    plugin->findChild<QTimer *>()->stop();
    // Shown inside a window, as in the dock: a shown item's layout is set up
    // on every change.
    QWidget dockWindow;
    QWidget *item = plugin->itemWidget(QStringLiteral("nimbet"));
    item->setParent(&dockWindow);
    dockWindow.show();
    item->show();
    outcome->slowestTickMs = 0;
    for (int tick = 0; tick < 2; ++tick) {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
        QCoreApplication::sendPostedEvents();
        outcome->slowestTickMs = qMax(outcome->slowestTickMs, clock.elapsed());
    }
    outcome->item = item->sizeHint();
    // Painted at the size the dock gives it.
    if (outcome->item.width() > 0 && outcome->item.height() > 0
        && outcome->item.width() * outcome->item.height() < 4000000) {
        QElapsedTimer clock;
        clock.start();
        item->resize(outcome->item);
        QImage image(outcome->item, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        item->render(&image);
        outcome->slowestTickMs = qMax(outcome->slowestTickMs, clock.elapsed());
    }
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

QSize TestStoredBounds::largestAllowed(const QString &key, const QVariantMap &base)
{
    if (largest.contains(key))
        return largest.value(key);
    SettingBounds::Range range { 0, 0 };
    SettingBounds::numberRange(key, &range);
    QSize size;
    for (int value : { range.minimum, range.maximum }) {
        QVariantMap values = base;
        values.insert(key, value);
        Outcome outcome;
        if (!run(values, &outcome))
            return QSize();
        size = size.expandedTo(outcome.item);
    }
    largest.insert(key, size);
    return size;
}

void TestStoredBounds::hostileValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        SettingBounds::Range range { 0, 0 };
        if (!SettingBounds::numberRange(item.key, &range))
            continue;
        const QList<QPair<QString, QVariant>> values {
            { QStringLiteral("INT_MIN"), INT_MIN },
            { QStringLiteral("-1"), -1 },
            { QStringLiteral("0"), 0 },
            { QStringLiteral("max + 1"), range.maximum + 1 },
            { QStringLiteral("1e6"), 1e6 },
            { QStringLiteral("INT_MAX"), INT_MAX },
            { QStringLiteral("a word"), QStringLiteral("huge") },
        };
        for (const auto &value : values) {
            QTest::addRow("%s %s", qPrintable(item.key), qPrintable(value.first))
                << item.key << value.second;
        }
    }
}

void TestStoredBounds::hostileValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    // A chart's settings show in chart mode only.
    QVariantMap base;
    if (isChartSetting(key) && key != QLatin1String("chartModeCheckBox"))
        base.insert(QStringLiteral("chartModeCheckBox"), 1);
    const QSize allowed = largestAllowed(key, base);
    QVERIFY(allowed.isValid());

    QVariantMap values = base;
    values.insert(key, value);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    Outcome outcome;
    const bool ran = run(values, &outcome);
    qInstallMessageHandler(previous);
    QVERIFY(ran);

    QVERIFY2(outcome.slowestTickMs < tickLimitMs,
             qPrintable(QStringLiteral("a tick took %1 ms").arg(outcome.slowestTickMs)));
    QVERIFY2(outcome.item.width() <= allowed.width() && outcome.item.height() <= allowed.height(),
             qPrintable(QStringLiteral("item %1x%2, the dialog's values give at most %3x%4")
                            .arg(outcome.item.width())
                            .arg(outcome.item.height())
                            .arg(allowed.width())
                            .arg(allowed.height())));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestStoredBounds)
#include "tst_storedbounds.moc"
