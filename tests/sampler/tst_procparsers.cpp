// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The line parsers and the arithmetic of one tick, fed text directly.
#include "procparsers.h"
#include "readingbounds.h"

#include <QtTest>

#include <clocale>
#include <cstring>
#include <limits>

using namespace ProcParsers;

// QtTest runs each slot once for every row its "_data" twin adds, so a new case is usually just a
// new row. The slots share no members, and each one builds its inputs afresh, so rows can be
// reordered or run alone. Where a function writes through pointers, the slot often fills the
// targets with telltale values first, so that output left untouched is told apart from output that
// was set. The one state common to them all is the C library's locale, set before the first row.
class TestProcParsers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this by its name, once, before the first test function.
    void initTestCase();
    // The pairing goes by name alone: a slot called x takes its rows from x_data, so both have to
    // be renamed together.
    void cpuColumns_data();
    void cpuColumns();
    void cpuLoadBetweenReadings_data();
    void cpuLoadBetweenReadings();
    void percentForms_data();
    void percentForms();
    void usedShare_data();
    void usedShare();
    void meminfoLines_data();
    void meminfoLines();
    void meminfoFirstWord_data();
    void meminfoFirstWord();
    void netDevLines_data();
    void netDevLines();
    void loopbackOnlyExactly_data();
    void loopbackOnlyExactly();
    void rates_data();
    void rates();
    void ratesForTheItem_data();
    void ratesForTheItem();
    void probeLines_data();
    void probeLines();
    void temperatureForms_data();
    void temperatureForms();
    void readingBounds_data();
    void readingBounds();
    void probeCounterSteps_data();
    void probeCounterSteps();
};

void TestProcParsers::initTestCase()
{
    // What Qt does when the dock creates its application object: the C
    // library's locale follows the environment, which the locale runs of this
    // test set to one with a decimal comma.
    std::setlocale(LC_ALL, "");
    // setlocale returns null and leaves the locale as it was when the environment names one that
    // is not installed. Without this check a run meant for the decimal comma would then pass with
    // a dot and prove nothing about commas.
    if (qEnvironmentVariableIsSet("NIMBET_EXPECT_DECIMAL_COMMA"))
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
}

// Busy is the sum of the first three columns, total that of the first eight. Most rows fill just
// the columns in question, with digits that do not overlap, so a column counted in the wrong place
// shows up in the sum: 100, 20 and 3 give 123.
void TestProcParsers::cpuColumns_data()
{
    // QtTest checks the type of each value against its column when the row is added, and QFETCH
    // has to name the same type again. A bare literal would arrive as an int, hence the quint64
    // around each number.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<quint64>("busy");
    QTest::addColumn<quint64>("total");
    QTest::newRow("user nice system are busy")
        << QByteArray("cpu  100 20 3 0 0 0 0 0 0 0\n") << quint64(123) << quint64(123);
    QTest::newRow("idle only in the total")
        << QByteArray("cpu  0 0 0 800 0 0 0 0 0 0\n") << quint64(0) << quint64(800);
    // Waiting for I/O, serving interrupts and time stolen by the hypervisor
    // are not work the user asked for, but are time that passed.
    QTest::newRow("iowait irq softirq steal only in the total")
        << QByteArray("cpu  0 0 0 0 1 20 300 4000 0 0\n") << quint64(0) << quint64(4321);
    // The guest columns are already inside user and nice.
    QTest::newRow("guest columns not counted")
        << QByteArray("cpu  10 0 0 0 0 0 0 0 50000 60000\n") << quint64(10) << quint64(10);
    // Busy is 4705 + 356 + 584 = 5645. The total adds 3699176 idle, 23060 waiting for I/O and 277
    // in the softirq column: 3728158.
    QTest::newRow("live form") << QByteArray("cpu  4705 356 584 3699176 23060 0 277 0 0 0\n")
                               << quint64(5645) << quint64(3728158);
    // Both sums exceed 4294967295, so a 32-bit step anywhere between the text and the result would
    // change them.
    QTest::newRow("counters past 32 bits")
        << QByteArray("cpu  5000000000 0 0 7000000000 0 0 0 0 0 0\n") << quint64(5000000000ULL)
        << quint64(12000000000ULL);
    // An older kernel without the steal and guest columns.
    QTest::newRow("seven columns")
        << QByteArray("cpu  1 2 3 4 5 6 7\n") << quint64(6) << quint64(28);
    // A line of another kind contributes nothing, though it has numbers in the same places.
    QTest::newRow("not the aggregate line")
        << QByteArray("intr 1042731 7 9 0\n") << quint64(0) << quint64(0);
}

void TestProcParsers::cpuColumns()
{
    QFETCH(QByteArray, line);
    QFETCH(quint64, busy);
    QFETCH(quint64, total);
    // A fresh object for each row, as the rows expect the sums of this one line and nothing
    // carried over.
    CpuCounters counters;
    parseCpuLine(line.constData(), &counters);
    QCOMPARE(counters.busy(), busy);
    QCOMPARE(counters.total(), total);
}

// The load is the growth of busy as a share of the growth of total, rounded to the nearest whole
// percent with halves going up. The result has to stay within 0 to 100, so readings that cannot
// follow one another give 0.
void TestProcParsers::cpuLoadBetweenReadings_data()
{
    QTest::addColumn<quint64>("prevBusy");
    QTest::addColumn<quint64>("prevTotal");
    QTest::addColumn<quint64>("busy");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<int>("load");
    // No previous reading: the load since boot.
    QTest::newRow("since boot") << quint64(0) << quint64(0) << quint64(5645) << quint64(3728158)
                                << 0;
    // With zeros for the previous reading the differences are the counters themselves: 420 of 1000
    // is 42 percent.
    QTest::newRow("since boot, busy machine")
        << quint64(0) << quint64(0) << quint64(420) << quint64(1000) << 42;
    // Total has not moved, so there is nothing to divide by; the answer is 0.
    QTest::newRow("unchanged counters")
        << quint64(600) << quint64(2000) << quint64(600) << quint64(2000) << 0;
    // Busy grew by 7 while total grew by 100.
    QTest::newRow("7 percent") << quint64(100) << quint64(1000) << quint64(107) << quint64(1100)
                               << 7;
    QTest::newRow("all busy") << quint64(100) << quint64(1000) << quint64(150) << quint64(1050)
                              << 100;
    QTest::newRow("all idle") << quint64(100) << quint64(1000) << quint64(100) << quint64(1400)
                              << 0;
    // 1 of 8 is 12.5 percent, which becomes 13.
    QTest::newRow("half rounds up") << quint64(0) << quint64(0) << quint64(1) << quint64(8) << 13;
    // 1249 of 10000 is 12.49 percent, which stays at 12. Together with the row before, this pins
    // the rounding step to the half.
    QTest::newRow("just under half rounds down")
        << quint64(0) << quint64(0) << quint64(1249) << quint64(10000) << 12;
    QTest::newRow("0.5 rounds up") << quint64(0) << quint64(0) << quint64(1) << quint64(200) << 1;
    QTest::newRow("99.5 rounds up")
        << quint64(0) << quint64(0) << quint64(199) << quint64(200) << 100;
    // A processor that went offline takes its counters out of the sums.
    QTest::newRow("total went backwards")
        << quint64(600) << quint64(2000) << quint64(650) << quint64(1500) << 0;
    // Busy fell by 100 while total grew by 500. In unsigned arithmetic the difference would wrap
    // to a huge number, so the order has to be checked before subtracting.
    QTest::newRow("busy went backwards")
        << quint64(600) << quint64(2000) << quint64(500) << quint64(2500) << 0;
    // Idle is total less busy, here 1400 and then 1200. Busy grew by 300 and total by only 100,
    // which would read as 300 percent although neither counter fell.
    QTest::newRow("idle went backwards")
        << quint64(600) << quint64(2000) << quint64(900) << quint64(2100) << 0;
    // Busy fell by 500 and total by 100: a signed quotient would be 500 percent.
    QTest::newRow("busy dropped more than total")
        << quint64(600) << quint64(2000) << quint64(100) << quint64(1900) << 0;
    // Here the two falls, 300 and 1000, would divide to a believable 30 percent, so checking the
    // range of the result is not enough to catch it.
    QTest::newRow("both went backwards")
        << quint64(600) << quint64(2000) << quint64(300) << quint64(1000) << 0;
}

void TestProcParsers::cpuLoadBetweenReadings()
{
    QFETCH(quint64, prevBusy);
    QFETCH(quint64, prevTotal);
    QFETCH(quint64, busy);
    QFETCH(quint64, total);
    QFETCH(int, load);
    QCOMPARE(cpuLoad(prevBusy, prevTotal, busy, total), load);
}

// One digit is padded with a blank to the width of two, and 100 takes a third place.
void TestProcParsers::percentForms_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral(" 0%");
    QTest::newRow("7") << 7 << QStringLiteral(" 7%");
    QTest::newRow("9") << 9 << QStringLiteral(" 9%");
    QTest::newRow("10") << 10 << QStringLiteral("10%");
    QTest::newRow("42") << 42 << QStringLiteral("42%");
    QTest::newRow("100") << 100 << QStringLiteral("100%");
}

void TestProcParsers::percentForms()
{
    QFETCH(int, percent);
    QFETCH(QString, text);
    QCOMPARE(percentText(percent), text);
}

// The amount in use is whole less free, and its share of the whole is rounded as the CPU load is,
// halves up. Both functions get the same pair in each row, so that they agree on the odd cases
// too.
void TestProcParsers::usedShare_data()
{
    QTest::addColumn<quint64>("whole");
    QTest::addColumn<quint64>("free");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<int>("percent");
    QTest::newRow("7 percent") << quint64(1000) << quint64(930) << quint64(70) << 7;
    QTest::newRow("10 percent") << quint64(1000) << quint64(900) << quint64(100) << 10;
    QTest::newRow("nothing free") << quint64(1000) << quint64(0) << quint64(1000) << 100;
    QTest::newRow("all free") << quint64(1000) << quint64(1000) << quint64(0) << 0;
    // 1 of 200 is 0.5 percent and becomes 1; the next row's 199 of 200 is 99.5 and becomes 100.
    QTest::newRow("half rounds up") << quint64(200) << quint64(199) << quint64(1) << 1;
    QTest::newRow("99.5 rounds up") << quint64(200) << quint64(1) << quint64(199) << 100;
    // 16283112 - 12834580 = 3448532, which is 21.18 percent of the whole.
    QTest::newRow("live machine") << quint64(16283112) << quint64(12834580) << quint64(3448532)
                                  << 21;
    // A whole of 0 must be caught before the division.
    QTest::newRow("no swap") << quint64(0) << quint64(0) << quint64(0) << 0;
    // A free value left from a file that lacked its line can exceed a new
    // total; that is not a negative amount in use.
    QTest::newRow("more free than all") << quint64(4000) << quint64(8000) << quint64(0) << 0;
}

void TestProcParsers::usedShare()
{
    QFETCH(quint64, whole);
    QFETCH(quint64, free);
    QFETCH(quint64, used);
    QFETCH(int, percent);
    QCOMPARE(usedAmount(whole, free), used);
    QCOMPARE(usedPercent(whole, free), percent);
}

// The word keeps its colon, and the unit after the number is optional and not looked at. A part
// that the line lacks comes out as an empty word or as 0.
void TestProcParsers::meminfoLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<quint64>("value");
    QTest::newRow("total") << QByteArray("MemTotal:       16283112 kB\n") << QByteArray("MemTotal:")
                           << quint64(16283112);
    QTest::newRow("zero") << QByteArray("SwapTotal:             0 kB\n") << QByteArray("SwapTotal:")
                          << quint64(0);
    QTest::newRow("no unit") << QByteArray("HugePages_Total:       7\n")
                             << QByteArray("HugePages_Total:") << quint64(7);
    // 34359738367 is 2 to the power of 35, less 1: cut to 32 bits it would read 4294967295.
    QTest::newRow("past 32 bits") << QByteArray("VmallocTotal:   34359738367 kB\n")
                                  << QByteArray("VmallocTotal:") << quint64(34359738367ULL);
    // The word is still reported, with 0 in place of the number that is not there.
    QTest::newRow("word without number")
        << QByteArray("MemTotal:\n") << QByteArray("MemTotal:") << quint64(0);
    QTest::newRow("blank line") << QByteArray("\n") << QByteArray() << quint64(0);
}

void TestProcParsers::meminfoLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, word);
    QFETCH(quint64, value);
    // What the line before left in the buffers must not pass for this line.
    char buffer[1024] = "SwapFree:";
    unsigned long number = 4242;
    parseMeminfoLine(line.constData(), buffer, &number);
    QCOMPARE(QByteArray(buffer), word);
    QCOMPARE(quint64(number), value);
}

// The sampler skips the lines whose first word is none it wants without
// parsing them; that must pick out exactly the lines parsing would.
void TestProcParsers::meminfoFirstWord_data()
{
    // There is no column for the expected answer: the test works it out for each line by parsing
    // it.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("wanted") << QByteArray("MemTotal:       16283112 kB\n");
    QTest::newRow("other") << QByteArray("MemFree:         812344 kB\n");
    QTest::newRow("leading blanks") << QByteArray(" \t SwapFree:  0 kB\n");
    QTest::newRow("tab after word") << QByteArray("SwapTotal:\t2097148 kB\n");
    // The line stops right after the word, with neither a blank nor a newline to end it.
    QTest::newRow("word at end of file") << QByteArray("MemAvailable:");
    QTest::newRow("word then newline") << QByteArray("SwapFree:\n");
    // The wanted word is there in full but goes on, so comparing only as many characters as the
    // key has would accept this line.
    QTest::newRow("longer word") << QByteArray("MemTotal:x 5 kB\n");
    QTest::newRow("longer name") << QByteArray("SwapFreeX: 5 kB\n");
    QTest::newRow("no colon") << QByteArray("MemTotal 5 kB\n");
    // Shorter than the keys: the comparison has to stop at the end of the line's word and not read
    // past it.
    QTest::newRow("prefix only") << QByteArray("Mem\n");
    // Vertical tab and carriage return are white space to the C library's scanning functions, so
    // they may stand before the word and also end it.
    QTest::newRow("vertical tab and return") << QByteArray("\v\rMemTotal:\r5 kB\n");
    QTest::newRow("second word") << QByteArray("x MemTotal: 5 kB\n");
    QTest::newRow("blank line") << QByteArray("\n");
    QTest::newRow("empty") << QByteArray("");
    // Where char is signed this byte is negative, so a lookup or a comparison by value may treat
    // it differently from a plain character. The row asks only that both ways agree on whether it
    // ends the word.
    QTest::newRow("high byte after word") << QByteArray("MemTotal:\xa0 5 kB\n");
}

void TestProcParsers::meminfoFirstWord()
{
    QFETCH(QByteArray, line);
    // Each line is held against all four keys, so a line with one wanted word also shows that the
    // other three turn it down.
    for (const char *key : { "MemTotal:", "MemAvailable:", "SwapTotal:", "SwapFree:" }) {
        // The buffer starts out unset, so parseMeminfoLine has to end it with a null byte even
        // when the line has no word; strcmp reads it right after.
        char buffer[1024];
        unsigned long value = 0;
        parseMeminfoLine(line.constData(), buffer, &value);
        // Parsing is the yardstick here. If the parser's idea of a word changes, firstWordIs has
        // to change with it, or the sampler would skip lines it needs.
        QCOMPARE(firstWordIs(line.constData(), key), std::strcmp(buffer, key) == 0);
    }
}

// After the name come eight receive columns and then the transmit ones, so the bytes are the first
// and the ninth number. The name loses its leading blanks and keeps its colon.
void TestProcParsers::netDevLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<quint64>("received");
    QTest::addColumn<quint64>("transmitted");
    QTest::newRow("ethernet") << QByteArray(
        "enp3s0: 1024339874   823941    0   12    0     0          0      "
        "4127 48213770   301877    0    0    0     0       0          0\n")
                              << QByteArray("enp3s0:") << quint64(1024339874) << quint64(48213770);
    QTest::newRow("padded name") << QByteArray(
        "  eth0: 89046691    1865    0    0    0     0          0         0 "
        "   86354    1118    0    0    0     0       0          0\n")
                                 << QByteArray("eth0:") << quint64(89046691) << quint64(86354);
    // The two counts differ and both exceed 32 bits, so swapped or shortened values show.
    QTest::newRow("past 32 bits") << QByteArray(
        "  eth0: 6000000000 1 0 0 0 0 0 0 5000000000 1 0 0 0 0 0 0\n")
                                  << QByteArray("eth0:") << quint64(6000000000ULL)
                                  << quint64(5000000000ULL);
    QTest::newRow("blank line") << QByteArray("\n") << QByteArray() << quint64(0) << quint64(0);
}

void TestProcParsers::netDevLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QFETCH(quint64, received);
    QFETCH(quint64, transmitted);
    // Non-zero leftovers, as from an interface read before: the blank row passes only if the name
    // and both counts are cleared.
    char buffer[1024] = "wlan0:";
    unsigned long rx = 77;
    unsigned long tx = 88;
    parseNetDevLine(line.constData(), buffer, &rx, &tx);
    QCOMPARE(QByteArray(buffer), name);
    QCOMPARE(quint64(rx), received);
    QCOMPARE(quint64(tx), transmitted);
}

// The name is compared as parseNetDevLine returns it, colon included and with case mattering. A
// looser match on "lo" would also drop the traffic of interfaces such as loop1.
void TestProcParsers::loopbackOnlyExactly_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("lo:") << QByteArray("lo:") << true;
    QTest::newRow("lo0:") << QByteArray("lo0:") << false;
    QTest::newRow("loop1:") << QByteArray("loop1:") << false;
    QTest::newRow("lo without colon") << QByteArray("lo") << false;
    QTest::newRow("LO:") << QByteArray("LO:") << false;
    QTest::newRow("eth0:") << QByteArray("eth0:") << false;
}

void TestProcParsers::loopbackOnlyExactly()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, loopback);
    QCOMPARE(isLoopback(name.constData()), loopback);
}

// The rate is the growth of the sum times 1000, divided by the interval in milliseconds and cut to
// whole bytes per second. A growth of 10000 in 200 ms gives 50000.
void TestProcParsers::rates_data()
{
    QTest::addColumn<quint64>("prevSum");
    QTest::addColumn<quint64>("sum");
    QTest::addColumn<int>("interval");
    QTest::addColumn<quint64>("rate");
    // A previous sum of 0 stands for no reading yet and gives 0, as the bytes since boot would
    // otherwise pass for one tick's traffic. The CPU load differs: from zeros it gives the load
    // since boot.
    QTest::newRow("first reading") << quint64(0) << quint64(123456789) << 1000 << quint64(0);
    QTest::newRow("1000 ms") << quint64(5000) << quint64(15000) << 1000 << quint64(10000);
    QTest::newRow("2000 ms") << quint64(5000) << quint64(15000) << 2000 << quint64(5000);
    QTest::newRow("200 ms") << quint64(5000) << quint64(15000) << 200 << quint64(50000);
    QTest::newRow("10000 ms") << quint64(5000) << quint64(15000) << 10000 << quint64(1000);
    // 999 bytes in 2000 ms are 499.5 a second, cut to 499 and not rounded as the percentages are.
    QTest::newRow("truncates") << quint64(1000) << quint64(1999) << 2000 << quint64(499);
    QTest::newRow("no traffic") << quint64(5000) << quint64(5000) << 1000 << quint64(0);
    QTest::newRow("past 32 bits") << quint64(1000) << quint64(10000001000ULL) << 1000
                                  << quint64(10000000000ULL);
    // An interface that went away or was reset takes its bytes out of the sum.
    QTest::newRow("sum went backwards") << quint64(15000) << quint64(5000) << 1000 << quint64(0);
    // Neither this interval nor the negative one below can yield a rate; 0 also keeps the division
    // from being reached.
    QTest::newRow("interval 0") << quint64(5000) << quint64(15000) << 0 << quint64(0);
    QTest::newRow("negative interval") << quint64(5000) << quint64(15000) << -1000 << quint64(0);
}

void TestProcParsers::rates()
{
    QFETCH(quint64, prevSum);
    QFETCH(quint64, sum);
    QFETCH(int, interval);
    QFETCH(quint64, rate);
    QCOMPARE(byteRate(prevSum, sum, interval), rate);
}

// Rates up to 2147483647 pass unchanged and larger ones stay at that value, since the item takes a
// signed 32-bit number.
void TestProcParsers::ratesForTheItem_data()
{
    const quint64 gib = 1024ULL * 1024 * 1024;
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<qint32>("itemRate");
    QTest::newRow("none") << quint64(0) << 0;
    QTest::newRow("typical") << quint64(1536) << 1536;
    // The last rate that passes unchanged; 2 GiB/s in the next row is just one byte more.
    QTest::newRow("largest that fits") << quint64(INT32_MAX) << qint32(INT32_MAX);
    // Each of these wrapped: to the most negative value, to a negative one,
    // to 0 and to a small positive one, so the chart showed nothing or a
    // stub while the text read gigabytes.
    QTest::newRow("2 GiB/s") << 2 * gib << qint32(INT32_MAX);
    QTest::newRow("3 GiB/s") << 3 * gib << qint32(INT32_MAX);
    QTest::newRow("4 GiB/s") << 4 * gib << qint32(INT32_MAX);
    // The low 32 bits of this rate are 5, so a plain cast would give 5 bytes a second.
    QTest::newRow("4 GiB/s and 5 bytes") << 4 * gib + 5 << qint32(INT32_MAX);
    QTest::newRow("5 GiB/s") << 5 * gib << qint32(INT32_MAX);
    // All bits are set, which a plain cast would turn into -1.
    QTest::newRow("largest count") << quint64(UINT64_MAX) << qint32(INT32_MAX);
}

void TestProcParsers::ratesForTheItem()
{
    QFETCH(quint64, rate);
    QFETCH(qint32, itemRate);
    QCOMPARE(saturatedRate(rate), itemRate);
}

// Each line goes to both parsers. In the expected values -1 watts and -7 degrees mean that the
// parser left its target alone, so no row can use exactly these as a real reading.
void TestProcParsers::probeLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("watts");
    QTest::addColumn<double>("celsius");
    QTest::newRow("energy rate") << QByteArray("    energy-rate:         12.35 W\n") << 12.35
                                 << -7.0;
    // A rate of 0 is a reading, and differs from the -1 of a line without one.
    QTest::newRow("idle battery") << QByteArray("    energy-rate:         0 W\n") << 0.0 << -7.0;
    // upower prints its locale's decimal point.
    QTest::newRow("energy rate with a comma")
        << QByteArray("    energy-rate:         12,35 W\n") << 12.35 << -7.0;
    QTest::newRow("negative rate with a comma")
        << QByteArray("    energy-rate:         -7,125 W\n") << -7.125 << -7.0;
    // The comma counts as a decimal point only within the number. Here the blank and the unit come
    // first, so the value is 12.
    QTest::newRow("whole watts, comma after the unit")
        << QByteArray("    energy-rate:         12 W, 3\n") << 12.0 << -7.0;
    // The number has its decimal point already, so the comma ends it.
    QTest::newRow("dot and comma")
        << QByteArray("    energy-rate:         1.5,25 W\n") << 1.5 << -7.0;
    QTest::newRow("exponent") << QByteArray("    energy-rate:         1.5e1 W\n") << 15.0 << -7.0;
    // The label alone is not a reading: the target keeps its -1.
    QTest::newRow("rate without a number")
        << QByteArray("    energy-rate:         W\n") << -1.0 << -7.0;
    QTest::newRow("rate with a lone comma")
        << QByteArray("    energy-rate:         ,5 W\n") << 0.5 << -7.0;
    QTest::newRow("rate with a lone dot")
        << QByteArray("    energy-rate:         .5 W\n") << 0.5 << -7.0;
    QTest::newRow("other indentation") << QByteArray("energy-rate:12.35 W\n") << 12.35 << -7.0;
    QTest::newRow("core 0") << QByteArray("Core 0:        +45.5\u00b0C  (high = +80.0\u00b0C, crit "
                                          "= +100.0\u00b0C)\n")
                            << -1.0 << 45.5;
    QTest::newRow("below zero") << QByteArray("Core 0:        -3.0\u00b0C\n") << -1.0 << -3.0;
    // sensors prints a dot in every locale; a comma ends the number.
    QTest::newRow("core 0 with a comma")
        << QByteArray("Core 0:        +45,5\u00b0C\n") << -1.0 << 45.0;
    QTest::newRow("core 0 without its colon")
        << QByteArray("Core 0        +45.5\u00b0C\n") << -1.0 << -7.0;
    // The label has to start the line, whereas energy-rate is found with or without indentation.
    QTest::newRow("indented core 0")
        << QByteArray("  Core 0:        +45.5\u00b0C\n") << -1.0 << -7.0;
    QTest::newRow("other core") << QByteArray("Core 1:        +44.0\u00b0C\n") << -1.0 << -7.0;
    QTest::newRow("nothing") << QByteArray() << -1.0 << -7.0;
}

void TestProcParsers::probeLines()
{
    QFETCH(QByteArray, line);
    QFETCH(double, watts);
    QFETCH(double, celsius);
    // These have to match the values that the rows use for "left alone".
    double power = -1.0;
    double temperature = -7.0;
    parseEnergyRate(line.constData(), &power);
    // Whether the line held a reading decides whether the kernel's files
    // are asked instead.
    QCOMPARE(parseCore0Temperature(line.constData(), &temperature), celsius != -7.0);
    QCOMPARE(power, watts);
    QCOMPARE(temperature, celsius);
}

// Only the decimals that are needed appear, so 45.0 has none and 100.25 has two. The point is a
// dot also in the runs with a decimal comma.
void TestProcParsers::temperatureForms_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole degrees") << 45.0 << QStringLiteral("45℃");
    QTest::newRow("half degree") << 45.5 << QStringLiteral("45.5℃");
    QTest::newRow("no reading") << 0.0 << QStringLiteral("0℃");
    QTest::newRow("hot") << 100.25 << QStringLiteral("100.25℃");
    QTest::newRow("below zero") << -3.0 << QStringLiteral("-3℃");
}

void TestProcParsers::temperatureForms()
{
    QFETCH(double, celsius);
    QFETCH(QString, text);
    QCOMPARE(temperatureText(celsius), text);
}

// Both ranges include their ends: -55 to 150 for a temperature and 0 to 500 for a battery rate.
// The rows just outside are off by 0.01, so a bound that is moved or made exclusive fails.
void TestProcParsers::readingBounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("temperature"); // taken as a CPU temperature in °C
    QTest::addColumn<bool>("batteryRate"); // taken as a battery rate in W
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("typical") << 45.5 << true << true;
    QTest::newRow("zero") << 0.0 << true << true;
    // Negative zero compares equal to 0, so it passes the lower bound of the rate; a test of the
    // sign bit would reject it.
    QTest::newRow("negative zero") << -0.0 << true << true;
    QTest::newRow("coldest") << -55.0 << true << false;
    QTest::newRow("below the coldest") << -55.01 << false << false;
    QTest::newRow("hottest") << 150.0 << true << true;
    QTest::newRow("above the hottest") << 150.01 << false << true;
    QTest::newRow("highest rate") << 500.0 << false << true;
    QTest::newRow("above the highest rate") << 500.01 << false << false;
    QTest::newRow("slightly negative rate") << -0.01 << true << false;
    QTest::newRow("1e35") << 1e35 << false << false;
    QTest::newRow("-1e35") << -1e35 << false << false;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << false << false;
    QTest::newRow("inf") << infinity << false << false;
    QTest::newRow("-inf") << -infinity << false << false;
    // Every ordered comparison with NaN is false. A check that asks whether the value lies inside
    // the range rejects it, while one that asks whether it lies outside would let it through.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << false;
    QTest::newRow("-nan") << -std::numeric_limits<double>::quiet_NaN() << false << false;
}

void TestProcParsers::readingBounds()
{
    QFETCH(double, value);
    QFETCH(bool, temperature);
    QFETCH(bool, batteryRate);
    QCOMPARE(ReadingBounds::isCpuTemperature(value), temperature);
    QCOMPARE(ReadingBounds::isBatteryRate(value), batteryRate);
}

// The counter goes up by one per tick and falls back to 0 once counter times interval reaches
// 10000. At an interval of 10000 it alternates between 0 and 1; at 1000 it runs from 0 to 10 and
// starts over.
void TestProcParsers::probeCounterSteps_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("next");
    // The count goes on while counter x interval is 9999 or less, exactly.
    QTest::newRow("first tick") << 0 << 1000 << 1;
    QTest::newRow("9999 is still in") << 1 << 9999 << 2;
    QTest::newRow("19998 is out") << 2 << 9999 << 0;
    QTest::newRow("3 x 3333 = 9999 is in") << 3 << 3333 << 4;
    QTest::newRow("4 x 3333 is out") << 4 << 3333 << 0;
    QTest::newRow("10000 is out") << 1 << 10000 << 0;
    QTest::newRow("10 x 1000 is out") << 10 << 1000 << 0;
    // 9 x 1000 = 9000 still lets the count go on to 10, and the row before shows that 10 then
    // leads back to 0.
    QTest::newRow("9 x 1000 is in") << 9 << 1000 << 10;
}

void TestProcParsers::probeCounterSteps()
{
    QFETCH(int, counter);
    QFETCH(int, interval);
    QFETCH(int, next);
    QCOMPARE(ProcParsers::nextProbeCounter(counter, interval), next);
}

// This main creates no application object, which the functions under test do without. It is also
// why initTestCase has to set the locale itself. The moc file is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestProcParsers)
#include "tst_procparsers.moc"
