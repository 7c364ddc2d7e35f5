// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the sampler makes of the kernel's attribute files and folder entries
// under /sys, fed text directly: the readings it takes, and the names it
// follows or leaves.
#include "readingbounds.h"
#include "sysfsparsers.h"

#include <QtTest>

using namespace SysfsParsers;

// Qt Test runs the private slots as tests and calls a slot whose name ends in _data first, to fill
// the table for the slot it is named after. Rename the two together. Each row then runs the test
// once, and QFETCH finds a column by its name and exact type.
class TestSysfsParsers : public QObject
{
    Q_OBJECT

private slots:
    void millidegrees_data();
    void millidegrees();
    void numberedEntries_data();
    void numberedEntries();
    void entryNames_data();
    void entryNames();
};

// The celsius value of a refused row is a filler: the test compares against its own start value
// there.
void TestSysfsParsers::millidegrees_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<double>("celsius");

    // 54875 is 54.875 degrees, which rounds to 54.9.
    QTest::newRow("as the kernel writes it") << QByteArray("54875\n") << true << 54.9;
    QTest::newRow("without its newline") << QByteArray("45000") << true << 45.0;
    // Tenths, halves away from zero, as sensors prints them.
    QTest::newRow("a half tenth up") << QByteArray("44250\n") << true << 44.3;
    // One thousandth under the row above, and the result drops from 44.3 to 44.2.
    QTest::newRow("just below a half") << QByteArray("44249\n") << true << 44.2;
    // -3.25 becomes -3.3; rounding halves upwards would give -3.2.
    QTest::newRow("below zero") << QByteArray("-3250\n") << true << -3.3;
    QTest::newRow("signed") << QByteArray("+45277\n") << true << 45.3;
    QTest::newRow("zero") << QByteArray("0\n") << true << 0.0;
    // Both ends of the range belong to it: -55000 is read, while -55100 below is refused.
    QTest::newRow("the coldest a sensor gives") << QByteArray("-55000\n") << true << -55.0;
    QTest::newRow("the hottest") << QByteArray("150000\n") << true << 150.0;
    // No reading: what no CPU sensor gives, and text that is no number.
    QTest::newRow("colder") << QByteArray("-55100\n") << false << 0.0;
    QTest::newRow("hotter") << QByteArray("150100\n") << false << 0.0;
    QTest::newRow("absolute zero") << QByteArray("-273150\n") << false << 0.0;
    // This and the next row are also far out of range, at 999999.999 and 1000045 degrees, so they
    // pin the refusal and not which check makes it.
    QTest::newRow("nine digits") << QByteArray("999999999\n") << false << 0.0;
    QTest::newRow("ten digits") << QByteArray("1000045000\n") << false << 0.0;
    // constData() of a null QByteArray points to an empty string, so the parser gets a terminated
    // text and no null pointer.
    QTest::newRow("empty") << QByteArray() << false << 0.0;
    QTest::newRow("a newline") << QByteArray("\n") << false << 0.0;
    QTest::newRow("a sign alone") << QByteArray("-\n") << false << 0.0;
    QTest::newRow("a space first") << QByteArray(" 45000\n") << false << 0.0;
    QTest::newRow("a word after") << QByteArray("45000 mC\n") << false << 0.0;
    // A single newline may end the text, but nothing may follow it.
    QTest::newRow("two lines") << QByteArray("45000\n46000\n") << false << 0.0;
    QTest::newRow("degrees with a point") << QByteArray("45.5\n") << false << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x10\n") << false << 0.0;
    QTest::newRow("not available") << QByteArray("N/A\n") << false << 0.0;
}

void TestSysfsParsers::millidegrees()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, reading);
    QFETCH(double, celsius);
    // A start value outside the accepted range, so that a refused text can be seen to leave it as
    // it was.
    double value = -1000.0;
    QCOMPARE(parseMillidegrees(text.constData(), &value), reading);
    // QCOMPARE allows doubles a tiny relative difference, but that shrinks to nothing at 0.0, so
    // the zero row needs an exact zero.
    QCOMPARE(value, reading ? celsius : -1000.0);
    // Ties the parser's range to the shared bounds. Refused rows are skipped because their value
    // is still -1000.
    if (reading)
        QVERIFY(ReadingBounds::isCpuTemperature(value));
}

void TestSysfsParsers::numberedEntries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("suffix");
    // Zero is a valid number, as hwmon0 shows, so only a negative index can mean refusal.
    QTest::addColumn<int>("index"); // -1: not such an entry

    QTest::newRow("hwmon0") << QByteArray("hwmon0") << QByteArray("hwmon") << QByteArray() << 0;
    QTest::newRow("hwmon12") << QByteArray("hwmon12") << QByteArray("hwmon") << QByteArray() << 12;
    QTest::newRow("a zone") << QByteArray("thermal_zone3") << QByteArray("thermal_zone")
                            << QByteArray() << 3;
    // Taking temp off the front and _input off the end leaves 3.
    QTest::newRow("a channel") << QByteArray("temp3_input") << QByteArray("temp")
                               << QByteArray("_input") << 3;
    QTest::newRow("no number") << QByteArray("hwmon") << QByteArray("hwmon") << QByteArray() << -1;
    QTest::newRow("more after the number")
        << QByteArray("hwmon1x") << QByteArray("hwmon") << QByteArray() << -1;
    QTest::newRow("another prefix")
        << QByteArray("cooling_device0") << QByteArray("thermal_zone") << QByteArray() << -1;
    QTest::newRow("a channel's label")
        << QByteArray("temp3_label") << QByteArray("temp") << QByteArray("_input") << -1;
    QTest::newRow("a channel without a number")
        << QByteArray("temp_input") << QByteArray("temp") << QByteArray("_input") << -1;
    // The suffix has to end the name, not merely occur in it.
    QTest::newRow("an editor's backup")
        << QByteArray("temp3_input~") << QByteArray("temp") << QByteArray("_input") << -1;
    // 1234567890 would still fit a 32-bit int, so this refusal is not about overflow.
    QTest::newRow("ten digits") << QByteArray("hwmon1234567890") << QByteArray("hwmon")
                                << QByteArray() << -1;
    QTest::newRow("a dot entry") << QByteArray(".") << QByteArray("hwmon") << QByteArray() << -1;
}

void TestSysfsParsers::numberedEntries()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, suffix);
    QFETCH(int, index);
    // Same value as the refused rows expect, so the last comparison also catches a number written
    // for a name that was turned down.
    int number = -1;
    QCOMPARE(numberedEntry(name.constData(), prefix.constData(), suffix.constData(), &number),
             index >= 0);
    QCOMPARE(number, index);
}

void TestSysfsParsers::entryNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("entry");
    QTest::newRow("eth0") << QByteArray("eth0") << true;
    QTest::newRow("a long name") << QByteArray("enp0s20f0u1u2c2") << true;
    // Only one or two dots alone are special to the file system; three make an ordinary name.
    QTest::newRow("three dots") << QByteArray("...") << true;
    QTest::newRow("dot") << QByteArray(".") << false;
    QTest::newRow("dot dot") << QByteArray("..") << false;
    QTest::newRow("a path up") << QByteArray("../eth0") << false;
    QTest::newRow("a path down") << QByteArray("eth0/device") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // just "eth", an ordinary name.
    QTest::newRow("a zero byte inside") << QByteArray("eth\0../x", 8) << false;
}

void TestSysfsParsers::entryNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, entry);
    // The size goes along with the pointer so that bytes behind a zero byte count too.
    QCOMPARE(isEntryName(name.constData(), name.size()), entry);
}

// The class is declared in this source file, so the moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestSysfsParsers)
#include "tst_sysfsparsers.moc"
