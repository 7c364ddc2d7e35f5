// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Two ticks on this machine's own /proc: the values are in range and the
// texts in the forms the item and the tooltip show.
#include "nimbetplugin.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "tipswidget.h"

#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

// A real plug-in is started on a recording dock, its timer is stopped, and two ticks are run by
// hand with a pause between them. The sample is then checked for ranges and text forms, and the
// tooltip line by line against patterns, since live values cannot be known beforehand.
class TestLiveSampler : public QObject
{
    Q_OBJECT

private slots:
    void twoTicks();
};

void TestLiveSampler::twoTicks()
{
    // Declared before the plug-in, so it is destroyed after it and the pointer given to init stays
    // valid.
    RecordingProxy dock;
    NimbetPlugin plugin;
    QCOMPARE(plugin.procRoot(), QStringLiteral("/proc"));
    plugin.init(&dock);
    plugin.findChild<QTimer *>()->stop();
    dock.calls.clear();

    QString printed;
    {
        StderrCapture capture;
        QMetaObject::invokeMethod(&plugin, "refreshInfo", Qt::DirectConnection);
        // Gives the kernel's counters time to move, so the second tick works on a difference
        // between two readings.
        QTest::qWait(300);
        QMetaObject::invokeMethod(&plugin, "refreshInfo", Qt::DirectConnection);
        printed = capture.text();
    }
    QCOMPARE(printed, QString());
    QCOMPARE(dock.count(QStringLiteral("itemUpdate")), 2);

    const Info &info = plugin.sample();
    QVERIFY(info.cpuPercent >= 0 && info.cpuPercent <= 100);
    QVERIFY(info.memPercent > 0 && info.memPercent <= 100);
    QVERIFY(info.upRate >= 0);
    QVERIFY(info.downRate >= 0);
    // One digit is padded to two places: " 7%", "42%", "100%". Forms such as "7%" or "07%" are
    // refused.
    const QRegularExpression percent(QStringLiteral("\\A( \\d|[1-9]\\d|100)%\\z"));
    QVERIFY2(percent.match(info.cpuText).hasMatch(), qPrintable(info.cpuText));
    QVERIFY2(percent.match(info.memText).hasMatch(), qPrintable(info.memText));
    QCOMPARE(info.cpuText, QStringLiteral("%1%").arg(info.cpuPercent, 2));
    QCOMPARE(info.memText, QStringLiteral("%1%").arg(info.memPercent, 2));
    // Accepts "  0K", "3.3G", "12.5M", " 47M" and "986M", for example.
    const QRegularExpression size(
        QStringLiteral("\\A(  0|\\d{1,2}\\.\\d| \\d{2,3}|\\d{3})[KMGT]\\z"));
    QVERIFY2(size.match(info.upText).hasMatch(), qPrintable(info.upText));
    QVERIFY2(size.match(info.downText).hasMatch(), qPrintable(info.downText));
    // Nothing was put in the dock's store, and then neither a temperature nor a battery line is
    // expected.
    QCOMPARE(info.cpuTempText, QString());

    auto *tips = qobject_cast<Dock::TipsWidget *>(plugin.itemTipsWidget(QStringLiteral("nimbet")));
    QVERIFY(tips);
    // The same form as above without its anchors, as it is set into longer patterns.
    const QString h = QStringLiteral("(?:  0|\\d{1,2}\\.\\d| \\d{2,3}|\\d{3})[KMGT]");
    const QString p = QStringLiteral("(?: \\d|[1-9]\\d|100)%");
    // The blank at the end remains although no temperature follows it. In the next patterns arg
    // fills in every %1, so both amounts get the same form.
    const QStringList forms { QStringLiteral("CPU:  %1 ").arg(p),
                              QStringLiteral("MEM: %1/%1=%2").arg(h, p),
                              QStringLiteral("SWAP:%1/%1=%2").arg(h, p),
                              QStringLiteral("UP:  %1 %1/s").arg(h),
                              QStringLiteral("DOWN:%1 %1/s").arg(h) };
    const QStringList lines = tips->textList();
    QCOMPARE(lines.size(), forms.size());
    for (int i = 0; i < forms.size(); ++i) {
        // Anchored at both ends, or a line with extra text would still match.
        const QRegularExpression form(QStringLiteral("\\A") + forms.at(i) + QStringLiteral("\\z"));
        QVERIFY2(form.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    }
    // The machine has memory.
    QVERIFY(!lines.at(1).endsWith(QStringLiteral("/  0K= 0%")));
    QVERIFY(lines.at(0).startsWith(QStringLiteral("CPU:  ") + info.cpuText));
}

QTEST_MAIN(TestLiveSampler)
#include "tst_livesampler.moc"
