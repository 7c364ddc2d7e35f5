// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The kernel files' parsers read what their sscanf patterns read: each row is
// parsed both ways and every stored value compared, including the ones a
// parse that stops early leaves as they were.
#include "fieldscanner.h"
#include "procparsers.h"

#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// Text goes through a parser from ProcParsers and through sscanf with the matching pattern, and
// the stored results are compared. The rows of addRows feed three tests, so each parser also meets
// lines written for the other two. For stat lines both ways end in a CpuReading, which describe
// turns into text; the other two tests compare a word and its numbers directly. The last test
// drives FieldScanner alone and checks where it stops. Outputs start at this value so that a
// number nobody stored can be told from a zero that was read.
const unsigned long long untouched = 777;

struct CpuReading
{
    unsigned long long columns[10];
};

// The count sscanf returns is not needed: a conversion that fails ends the parse and leaves the
// later columns at 777. "cpu  1 2 3" therefore gives 1 2 3 followed by seven times 777.
CpuReading cpuBySscanf(const char *line)
{
    CpuReading r;
    std::fill(std::begin(r.columns), std::end(r.columns), untouched);
    unsigned long long *c = r.columns;
    // A blank in the pattern matches any amount of white space, also none, so "cpu0 11 22" stores
    // 0, 11, 22. The width of 16 splits long numbers over columns: 12345678901234567 becomes
    // 1234567890123456 and 7. A sign uses up one of the 16, so +1234567890123456789 becomes
    // 123456789012345 and 6789.
    std::sscanf(line, "cpu  %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu",
                &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9]);
    return r;
}

// All ten counters are set to 777 before the parse, as in cpuBySscanf, so the comparison also
// fails if the parser clears or writes a column that sscanf would not have reached.
CpuReading cpuByScanner(const char *line)
{
    ProcParsers::CpuCounters counters;
    // The order here is the order of the columns in the line. The comparison goes by position, so
    // a counter listed in the wrong place would show up as a parser error.
    unsigned long long *fields[]
        = { &counters.user,   &counters.nice,     &counters.system,  &counters.idle,
            &counters.iowait, &counters.irq,      &counters.softirq, &counters.steal,
            &counters.guest,  &counters.guestNice };
    for (unsigned long long *field : fields)
        *field = untouched;
    ProcParsers::parseCpuLine(line, &counters);
    CpuReading r;
    for (int i = 0; i < 10; ++i)
        r.columns[i] = *fields[i];
    return r;
}

// One string for all ten columns lets a failing QCOMPARE print both complete readings instead of
// the first column that differs.
QString describe(const CpuReading &r)
{
    QStringList columns;
    for (unsigned long long column : r.columns)
        columns << QString::number(column);
    return columns.join(QLatin1Char(' '));
}

// Lines of each file's shape, and of every way a counter can be malformed.
void addRows()
{
    QTest::addColumn<QByteArray>("line");
    // Seven bytes more than the 1023 that the word patterns accept. The word takes 1023 of them
    // and the number after it meets the seven left over, so no number is stored. With exactly 1023
    // letters before "99", that number is read as 99.
    const QByteArray big(1030, 'x');
    // In the last row the literals are split after \xa0 because a hex escape runs on over every
    // hex digit that follows: the e of eth0 or the 5 would become part of it.
    const struct
    {
        const char *name;
        QByteArray line;
    } rows[] = {
        { "stat line", "cpu  4705 356 584 3699 23 23 0 0 0 0\n" },
        { "stat, one space", "cpu 1 2 3 4 5 6 7 8 9 10" },
        { "stat, no space", "cpu1 2 3 4 5 6 7 8 9 10" },
        { "stat, tabs and form feeds", "cpu\t1\f2\v3\r4 5 6 7 8 9 10" },
        { "stat, few columns", "cpu  1 2 3\n" },
        { "stat, per-processor line", "cpu0 11 22 33 44 55 66 77 88 99 1010" },
        { "stat, leading space", " cpu  1 2 3 4 5 6 7 8 9 10" },
        { "stat, upper case", "CPU  1 2 3 4 5 6 7 8 9 10" },
        { "stat, 17 digits split at 16", "cpu  12345678901234567 2 3 4 5 6 7 8 9 10" },
        { "stat, 40 digits", "cpu  1234567890123456789012345678901234567890 2" },
        { "stat, sign counts in width", "cpu  +1234567890123456789 2 3" },
        { "stat, negative", "cpu  -5 -0 +7 - 9" },
        { "stat, lone plus", "cpu  + 1 2" },
        { "stat, double sign", "cpu  --5 1 2" },
        { "stat, hex prefix", "cpu  0x10 1 2" },
        { "stat, decimal point", "cpu  12.5 1 2" },
        { "stat, ends in cp", "cp" },
        { "empty", "" },
        { "only white space", " \t\n" },
        { "meminfo line", "MemTotal:       16303428 kB\n" },
        { "meminfo, no unit", "HugePages_Total:       0\n" },
        { "meminfo, no number", "MemTotal:\n" },
        { "meminfo, unit only", "MemTotal: kB\n" },
        { "meminfo, word glued to number", "MemTotal:16303428 kB" },
        { "largest value", "MemFree: 18446744073709551615 kB" },
        { "one past the largest", "MemFree: 18446744073709551616 kB" },
        { "far past the largest", "MemFree: 99999999999999999999999 kB" },
        { "negated largest", "MemFree: -18446744073709551615 kB" },
        { "negated past the largest", "MemFree: -18446744073709551616 kB" },
        { "netdev line",
          "  eth0: 1215346   9876    0    0    0     0          0         0  "
          "2345678   5432    0    0    0     0       0          0\n" },
        { "netdev loopback",
          "    lo:   56789     120    0    0    0     0          0         0    56789     120"
          "    0    0    0     0       0          0\n" },
        { "netdev, long name glued to the count",
          "enp0s31f6:123456789012 111 0 0 0 0 0 0 987654321098 222 0 0 0 0 0 0\n" },
        { "netdev, seven columns only", "eth0: 1 2 3 4 5 6 7 8\n" },
        { "netdev, text in a skipped column", "eth0: 1 2 3 x 5 6 7 8 9 10\n" },
        { "netdev, negative skipped column", "eth0: 1 2 3 -4 5 6 7 8 9 10\n" },
        { "word longer than its buffer", big + " 42 1 2 3 4 5 6 7 8" },
        { "word longer than its buffer, digits after",
          QByteArray(1023, 'y') + "99 1 2 3 4 5 6 7 8" },
        { "bytes above ASCII",
          "\xc2\xa0"
          "eth0:\xa0"
          "5 6 7 8 9 10 11 12 13\n" },
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.line;
}

} // namespace

class TestFieldScanner : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once for each row.
    void cpuLine_data() { addRows(); }
    void cpuLine()
    {
        QFETCH(QByteArray, line);
        QCOMPARE(describe(cpuByScanner(line.constData())), describe(cpuBySscanf(line.constData())));
    }

    void meminfoLine_data() { addRows(); }
    void meminfoLine()
    {
        QFETCH(QByteArray, line);
        // Zeroed, so that a line without a word compares as an empty string. sscanf writes nothing
        // in that case.
        char expectedWord[1024] = {};
        unsigned long expected = 0;
        // The closing kB cannot change the result, since both values are stored before it is
        // matched. Lines with another unit or none give the same word and number.
        std::sscanf(line.constData(), "%1023s %lu kB", expectedWord, &expected);
        char word[1024];
        // No terminator is left anywhere in the buffer. The parser has to write one even for an
        // empty line, or building the QByteArray below would read past the end.
        std::memset(word, 'z', sizeof(word));
        // Unlike the stat test, the two sides start differently: 777 here, 0 in the reference. For
        // "MemTotal:" without a number they agree only if the parser itself sets the value to 0.
        unsigned long value = untouched;
        ProcParsers::parseMeminfoLine(line.constData(), word, &value);
        QCOMPARE(QByteArray(word), QByteArray(expectedWord));
        QCOMPARE(value, expected);
    }

    void netDevLine_data() { addRows(); }
    void netDevLine()
    {
        QFETCH(QByteArray, line);
        char expectedName[1024] = {};
        unsigned long expectedRx = 0;
        unsigned long expectedTx = 0;
        // Seven columns are read and dropped between the two that are kept, and text in one of
        // them ends the parse with the second still 0. A name glued to its count shifts everything
        // by one: "enp0s31f6:123456789012 111 0 0 0 0 0 0 987654321098 222" gives 111 and 222,
        // with the glued digits part of the name.
        std::sscanf(line.constData(), "%1023s %lu %*lu %*lu %*lu %*lu %*lu %*lu %*lu %lu",
                    expectedName, &expectedRx, &expectedTx);
        char name[1024];
        std::memset(name, 'z', sizeof(name));
        unsigned long rx = untouched;
        unsigned long tx = untouched;
        ProcParsers::parseNetDevLine(line.constData(), name, &rx, &tx);
        QCOMPARE(QByteArray(name), QByteArray(expectedName));
        QCOMPARE(rx, expectedRx);
        QCOMPARE(tx, expectedTx);
    }

    // Where the scanner stops matters to the directive after it.
    void stopsWhereSscanfStops_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qulonglong>("first");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("width ends a number")
            << QByteArray("123456") << 4 << true << qulonglong(1234) << QByteArray("56");
        QTest::newRow("sign takes one of the width")
            << QByteArray("-123") << 3 << true << qulonglong(-12) << QByteArray("3");
        // The sign is used up before the missing digit is noticed, so reading goes on at the x and
        // not at the plus.
        QTest::newRow("sign alone is consumed")
            << QByteArray("+x") << 0 << false << qulonglong(untouched) << QByteArray("x");
        QTest::newRow("white space before, not counted")
            << QByteArray(" \t 12 3") << 2 << true << qulonglong(12) << QByteArray(" 3");
        QTest::newRow("end of text")
            << QByteArray("  ") << 0 << false << qulonglong(untouched) << QByteArray();
    }
    void stopsWhereSscanfStops()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, width);
        QFETCH(bool, ok);
        QFETCH(qulonglong, first);
        QFETCH(QByteArray, rest);

        // The reference: the number, then everything after it, by sscanf.
        const QByteArray pattern
            = (width > 0 ? "%" + QByteArray::number(width) + "llu" : QByteArray("%llu")) + "%n";
        unsigned long long expected = untouched;
        int consumed = -1;
        // The position stored by %n is not counted in the result, so 1 means that the number was
        // read. Both 0 for a mismatch and EOF for exhausted text count as failure.
        const int stored = std::sscanf(line.constData(), pattern.constData(), &expected, &consumed);
        QCOMPARE(stored == 1, ok);
        QCOMPARE(qulonglong(expected), first);
        // After a failed number sscanf never gets to %n and consumed is still -1. For those rows
        // the expected rest is checked against the scanner alone.
        if (ok)
            QCOMPARE(line.mid(consumed), rest);

        unsigned long long value = untouched;
        FieldScanner scan(line.constData());
        QCOMPARE(scan.number(&value, width), ok);
        QCOMPARE(qulonglong(value), first);
        char after[64] = {};
        // Whatever follows is read on by the next directive.
        if (!rest.isEmpty()) {
            // The word skips the white space in front of it, hence the trimmed comparison: after
            // 12 is read from " \t 12 3" with width 2, the rest is " 3" and the word is "3".
            QVERIFY(scan.word(after, sizeof(after) - 1));
            QCOMPARE(QByteArray(after), rest.trimmed());
        }
    }
};

QTEST_APPLESS_MAIN(TestFieldScanner)
#include "tst_fieldscanner.moc"
