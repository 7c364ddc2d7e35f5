// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the plug-in makes of each stored value before using it: the ranges are
// the settings dialog's own, taken from its form, and a value inside them
// reaches the readers exactly as the store gave it.
#include "nimbetplugin.h"
#include "settingbounds.h"
#include "ui_pluginsettingdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <climits>
#include <limits>

class TestSettingBounds : public QObject
{
    Q_OBJECT

private slots:
    void rangesAreTheDialogs();
    void bounded_data();
    void bounded();
};

void TestSettingBounds::rangesAreTheDialogs()
{
    QDialog dialog;
    Ui_pluginSettingDialog form;
    form.setupUi(&dialog);
    int numbers = 0;
    int texts = 0;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        QWidget *editor = dialog.findChild<QWidget *>(item.key);
        QVERIFY2(editor, qPrintable(item.key));
        SettingBounds::Range range { 0, 0 };
        const bool isNumber = SettingBounds::numberRange(item.key, &range);
        const int length = SettingBounds::maxTextLength(item.key);
        if (auto *box = qobject_cast<QSpinBox *>(editor)) {
            QVERIFY2(isNumber, qPrintable(item.key));
            QCOMPARE(range.minimum, box->minimum());
            QCOMPARE(range.maximum, box->maximum());
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            QVERIFY2(isNumber, qPrintable(item.key));
            QCOMPARE(range.minimum, 0);
            QCOMPARE(range.maximum, box->count() - 1);
        } else if (qobject_cast<QCheckBox *>(editor)) {
            QVERIFY2(isNumber, qPrintable(item.key));
            QCOMPARE(range.minimum, 0);
            QCOMPARE(range.maximum, 1);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            QVERIFY2(!isNumber, qPrintable(item.key));
            QCOMPARE(length, edit->maxLength());
        } else {
            // A colour preview: any colour the picker gives is fine.
            QVERIFY2(!isNumber && length < 0, qPrintable(item.key));
        }
        numbers += isNumber;
        texts += length >= 0;
        // Every default lies inside its range, in the kind it was given.
        const QVariant kept = SettingBounds::bounded(item.key, item.defaultValue, QVariant());
        QCOMPARE(kept, item.defaultValue);
        QCOMPARE(kept.userType(), item.defaultValue.userType());
    }
    QCOMPARE(numbers, 24);
    QCOMPARE(texts, 5);
}

void TestSettingBounds::bounded_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");

    const QVariant fallback(1000);
    const QString interval = QStringLiteral("updateIntervalSpinBox");
    const QString chartMode = QStringLiteral("chartModeCheckBox");
    const QString caption = QStringLiteral("cpuDiyWordLineEdit");
    const double infinity = std::numeric_limits<double>::infinity();

    // Inside the range: the very value, in its kind (the store's doubles and
    // texts, the dialog's booleans), so that nothing changes for readers.
    QTest::newRow("int inside") << interval << QVariant(250) << QVariant(250);
    QTest::newRow("JSON double inside") << interval << QVariant(250.0) << QVariant(250.0);
    QTest::newRow("fraction inside") << interval << QVariant(250.6) << QVariant(250.6);
    QTest::newRow("digits inside")
        << interval << QVariant(QStringLiteral("300")) << QVariant(QStringLiteral("300"));
    QTest::newRow("lower end") << interval << QVariant(200) << QVariant(200);
    QTest::newRow("upper end") << interval << QVariant(10000.0) << QVariant(10000.0);
    QTest::newRow("boolean check box") << chartMode << QVariant(true) << QVariant(true);
    QTest::newRow("check box off") << chartMode << QVariant(0.0) << QVariant(0.0);

    // Outside: the nearest end, as an int.
    QTest::newRow("INT_MIN") << interval << QVariant(INT_MIN) << QVariant(200);
    QTest::newRow("just below") << interval << QVariant(199.9) << QVariant(200);
    QTest::newRow("just above") << interval << QVariant(10001) << QVariant(10000);
    QTest::newRow("INT_MAX") << interval << QVariant(INT_MAX) << QVariant(10000);
    QTest::newRow("beyond an int") << interval << QVariant(qlonglong(1) << 40) << QVariant(10000);
    QTest::newRow("1e300") << interval << QVariant(1e300) << QVariant(10000);
    QTest::newRow("infinity") << interval << QVariant(-infinity) << QVariant(200);
    QTest::newRow("boolean spin box") << interval << QVariant(true) << QVariant(200);
    QTest::newRow("spacing 0") << QStringLiteral("wordSpacingSpinBox") << QVariant(0)
                               << QVariant(1);
    QTest::newRow("radius -1") << QStringLiteral("netBorderRoundSpinBox") << QVariant(-1)
                               << QVariant(0);
    QTest::newRow("combo beyond its list")
        << QStringLiteral("fontColorComboBox") << QVariant(7) << QVariant(2);
    // A number readers cannot take as an int, but a number all the same.
    QTest::newRow("exponent text") << interval << QVariant(QStringLiteral("1e3")) << QVariant(1000);
    // Readers take any number but 0 as on.
    QTest::newRow("check box 2") << chartMode << QVariant(2) << QVariant(1);
    QTest::newRow("check box negative") << chartMode << QVariant(-7.0) << QVariant(1);
    QTest::newRow("check box INT_MAX") << chartMode << QVariant(INT_MAX) << QVariant(1);

    // No number at all: the default.
    QTest::newRow("word") << interval << QVariant(QStringLiteral("fast")) << fallback;
    QTest::newRow("empty text") << interval << QVariant(QString()) << fallback;
    QTest::newRow("hex text") << interval << QVariant(QStringLiteral("0x200")) << fallback;
    QTest::newRow("NaN") << interval << QVariant(std::numeric_limits<double>::quiet_NaN())
                         << fallback;
    QTest::newRow("JSON object") << interval << QVariant(QVariantMap { { "a", 1 } }) << fallback;
    QTest::newRow("colour") << interval << QVariant(QColor(Qt::red)) << fallback;
    QTest::newRow("JSON null") << interval << QVariant() << fallback;

    // Texts are cut to what the line edit accepts, never inside a character.
    const QString fifty(50, QLatin1Char('x'));
    QTest::newRow("caption of 50") << caption << QVariant(fifty) << QVariant(fifty);
    QTest::newRow("caption of 51")
        << caption << QVariant(fifty + QLatin1Char('y')) << QVariant(fifty);
    QTest::newRow("caption of a million") << caption << QVariant(QString(1000000, QLatin1Char('z')))
                                          << QVariant(QString(50, QLatin1Char('z')));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x88"); // two UTF-16 units
    QTest::newRow("pair across the cut")
        << caption << QVariant(QString(49, QLatin1Char('x')) + emoji + QLatin1Char('y'))
        << QVariant(QString(49, QLatin1Char('x')));
    QTest::newRow("pair before the cut")
        << caption << QVariant(QString(48, QLatin1Char('x')) + emoji + QLatin1Char('y'))
        << QVariant(QString(48, QLatin1Char('x')) + emoji);
    QTest::newRow("number as caption") << caption << QVariant(5.0) << QVariant(5.0);

    // Colours, and keys the dialog does not know, are left alone.
    QTest::newRow("colour name") << QStringLiteral("netUpWidget")
                                 << QVariant(QStringLiteral("nonsense"))
                                 << QVariant(QStringLiteral("nonsense"));
    QTest::newRow("unknown key") << QStringLiteral("enable") << QVariant(INT_MAX)
                                 << QVariant(INT_MAX);
}

void TestSettingBounds::bounded()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    const QVariant result = SettingBounds::bounded(key, stored, QVariant(1000));
    QCOMPARE(result, expected);
    QCOMPARE(result.userType(), expected.userType());
}

QTEST_MAIN(TestSettingBounds)
#include "tst_settingbounds.moc"
