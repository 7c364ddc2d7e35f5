// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The item's figures in words, as a screen reader announces them.
#include "accessibletext.h"

#include <QtTest>

// Feeds ready-made figure texts to AccessibleText and compares the sentence that comes back. Each
// data row carries four figures and the whole expected sentence. The test copies the figures into
// an Info and asks for its description, so the expected strings pin down the wording, the order of
// the figures and the "/s" after the two rates. No widget is needed for any of this.
class TestAccessibleText : public QObject
{
    Q_OBJECT

private slots:
    void name();
    void itemDescription_data();
    void itemDescription();
};

void TestAccessibleText::name()
{
    QCOMPARE(AccessibleText::name(), QStringLiteral("Nimbet"));
}

void TestAccessibleText::itemDescription_data()
{
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QString>("mem");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("description");

    QTest::newRow("typical") << "12%"
                             << "35%"
                             << "1.2K"
                             << "3.4K"
                             << "CPU 12%, memory 35%, upload 1.2K/s, download 3.4K/s";
    // The padding that lines the figures up on screen is not read out.
    QTest::newRow("padded") << " 5%"
                            << " 0%"
                            << "  0K"
                            << " 42M"
                            << "CPU 5%, memory 0%, upload 0K/s, download 42M/s";
    QTest::newRow("full") << "100%"
                          << "100%"
                          << "999K"
                          << "3.0G"
                          << "CPU 100%, memory 100%, upload 999K/s, download 3.0G/s";
    // Words taken as they are: a figure holding a place marker is not
    // substituted into.
    QTest::newRow("marker in a figure") << "%2"
                                        << "%1"
                                        << "%4"
                                        << "%3"
                                        << "CPU %2, memory %1, upload %4/s, download %3/s";
    // Four empty figures give an empty description, not a sentence with gaps in it.
    QTest::newRow("no sample yet") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
}

void TestAccessibleText::itemDescription()
{
    QFETCH(QString, cpu);
    QFETCH(QString, mem);
    QFETCH(QString, up);
    QFETCH(QString, down);
    QFETCH(QString, description);
    // Only the four texts are filled in. The numeric percentages and rates stay as Info sets them
    // up, so the sentence has to come from the texts.
    Info info;
    info.cpuText = cpu;
    info.memText = mem;
    info.upText = up;
    info.downText = down;
    QCOMPARE(AccessibleText::itemDescription(info), description);
}

QTEST_MAIN(TestAccessibleText)
#include "tst_accessibletext.moc"
