// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The item's label measures its text once where QLabel measures it three
// times; its size hints must still be QLabel's own, for every kind of text
// and after every change that moves them.
#include "textlabel.h"

#include <QtTest>

#include <functional>

using Change = std::function<void(QLabel &)>;
// QTest keeps each table cell in a QVariant, so the function type has to be a known metatype
// before addColumn() and QFETCH can use it. The macro specializes a Qt template and therefore
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

namespace {

// A failed QVERIFY2 returns from this helper only, so the calling test can go on to its later
// comparisons; `when` tells in the message which of them failed.
void compareHints(const QLabel &label, const QLabel &plain, const char *when)
{
    QVERIFY2(label.sizeHint() == plain.sizeHint(),
             qPrintable(QStringLiteral("sizeHint %1: %2x%3 against %4x%5")
                            .arg(QLatin1String(when))
                            .arg(label.sizeHint().width())
                            .arg(label.sizeHint().height())
                            .arg(plain.sizeHint().width())
                            .arg(plain.sizeHint().height())));
    QVERIFY2(label.minimumSizeHint() == plain.minimumSizeHint(),
             qPrintable(QStringLiteral("minimumSizeHint %1").arg(QLatin1String(when))));
}

} // namespace

class TestTextLabel : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs the two slots by the _data suffix: the table is built first, then
    // hintsAsQLabel() runs once for each row.
    void hintsAsQLabel_data();
    void hintsAsQLabel();
};

void TestTextLabel::hintsAsQLabel_data()
{
    QTest::addColumn<QString>("text");
    // Applied to both labels before the first look and, as a change, between
    // the first and second look.
    QTest::addColumn<Change>("setup");
    QTest::addColumn<Change>("change");

    // A callable that does nothing, because calling an empty std::function would throw
    // std::bad_function_call.
    const Change none = [](QLabel &) {};
    const Change centred = [](QLabel &label) { label.setAlignment(Qt::AlignCenter); };
    const Change mono = [](QLabel &label) {
        QFont font(QStringLiteral("Noto Mono"));
        font.setPixelSize(12);
        label.setAlignment(Qt::AlignCenter);
        label.setFont(font);
    };
    const Change otherText = [](QLabel &label) { label.setText(QStringLiteral("UP  1.2M/s")); };
    // "CPU 17%\nMEM 45%" becomes "CPU W7%\nMEM 45%": as many characters but other glyphs, so a
    // size kept by text length alone would show up as wrong.
    const Change sameLength = [](QLabel &label) {
        label.setText(label.text().replace(QLatin1Char('1'), QLatin1Char('W')));
    };
    const Change bigger = [](QLabel &label) {
        QFont font = label.font();
        font.setPixelSize(23);
        label.setFont(font);
    };
    // Here the font size comes through the style sheet instead of setFont().
    const Change sheetFont = [](QLabel &label) {
        label.setStyleSheet(QStringLiteral("QLabel {color: #fff; font-size: 19px;}"));
    };
    const Change sheetColour
        = [](QLabel &label) { label.setStyleSheet(QStringLiteral("QLabel {color: #000;}")); };
    // Margin and contents margins add up. The four sides differ, 1 + 4 across and 2 + 8 down, so
    // mixing up the axes changes the result.
    const Change margins = [](QLabel &label) {
        label.setMargin(3);
        label.setContentsMargins(1, 2, 4, 8);
    };
    const Change minimum = [](QLabel &label) { label.setMinimumSize(90, 50); };
    // Under QLabel's default automatic text format the tags turn this into rich text, which is
    // laid out as a document.
    const Change rich = [](QLabel &label) { label.setText(QStringLiteral("<b>CPU</b> 12%")); };
    const Change wrapped = [](QLabel &label) { label.setWordWrap(true); };
    const Change framed = [](QLabel &label) { label.setFrameStyle(QFrame::Box); };
    const Change indented = [](QLabel &label) { label.setIndent(7); };
    const Change rightAligned
        = [](QLabel &label) { label.setAlignment(Qt::AlignRight | Qt::AlignBottom); };
    // As plain text the tags are characters to be measured and \n breaks the line; read as rich
    // text, the same string would be one line without visible tags.
    const Change plainFormat = [](QLabel &label) {
        label.setTextFormat(Qt::PlainText);
        label.setText(QStringLiteral("<b>1</b>\n<i>2</i>"));
    };

    const QString item = QStringLiteral("CPU 17%\nMEM 45%");
    QTest::newRow("item text, new text") << item << mono << otherText;
    QTest::newRow("item text, same length") << item << mono << sameLength;
    QTest::newRow("item text, bigger font") << item << mono << bigger;
    QTest::newRow("item text, style sheet font") << item << mono << sheetFont;
    QTest::newRow("item text, style sheet colour") << item << mono << sheetColour;
    QTest::newRow("margins") << item << centred << margins;
    // Set first: QLabel keeps hints it computed before a minimum size was set.
    QTest::newRow("minimum size") << item << minimum << otherText;
    QTest::newRow("to rich text") << item << mono << rich;
    QTest::newRow("to wrapping") << QStringLiteral("a few words that wrap somewhere") << none
                                 << wrapped;
    QTest::newRow("to a frame") << item << none << framed;
    // Qt applies an indent to the edge the text is aligned to, and this row's text is centred.
    QTest::newRow("to an indent") << item << centred << indented;
    QTest::newRow("right and bottom") << item << none << rightAligned;
    QTest::newRow("plain format") << item << mono << plainFormat;
    QTest::newRow("tabs") << QStringLiteral("UP\t1K/s\nDOWN\t12K/s") << mono << bigger;
    QTest::newRow("right to left") << QStringLiteral("מעבד 12%\nזיכרון 3%") << centred << bigger;
    QTest::newRow("custom words") << QStringLiteral("处理器 5%\n内存  60%") << mono << otherText;
    QTest::newRow("empty") << QString() << mono << otherText;
    // Goes from "x" to no text at all; the row above takes the opposite way.
    QTest::newRow("from empty") << QStringLiteral("x") << mono
                                << Change([](QLabel &label) { label.setText(QString()); });
    // The newline leaves an empty last line, so this row is about whether that line counts towards
    // the height.
    QTest::newRow("trailing newline") << QStringLiteral("12%\n") << mono << sameLength;
    // Without a buddy QLabel shows the & as it is, so its width belongs in the hint.
    QTest::newRow("ampersand") << QStringLiteral("R&D 5%") << mono << bigger;
}

void TestTextLabel::hintsAsQLabel()
{
    QFETCH(QString, text);
    QFETCH(Change, setup);
    QFETCH(Change, change);

    // Declared before the labels so that it is destroyed after them: each label then leaves its
    // parent first, and the window does not try to delete objects that live on the stack.
    QWidget window;
    TextLabel label(&window);
    QLabel plain(&window);
    // The cast gives both list elements one type, without which the braced list would not compile.
    // Setup runs after setText(), so it can work on the row's text.
    for (QLabel *each : { static_cast<QLabel *>(&label), &plain }) {
        each->setText(text);
        setup(*each);
    }
    compareHints(label, plain, "at first");
    // Asked again with nothing changed, from what was kept.
    compareHints(label, plain, "asked again");
    change(label);
    change(plain);
    compareHints(label, plain, "after the change");
    label.setText(QStringLiteral("99%\n100%"));
    plain.setText(QStringLiteral("99%\n100%"));
    compareHints(label, plain, "after another text");
    // A text measured before, under another font: kept sizes must not return.
    for (QLabel *each : { static_cast<QLabel *>(&label), &plain }) {
        // pixelSize() is -1 for a font sized in points, and such a label gets 30 pixels. Otherwise
        // the size grows by 5, as from 12 to 17, so that the first text comes back under a font it
        // was not measured with.
        QFont font = each->font();
        font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 5 : 30);
        each->setFont(font);
        each->setText(text);
    }
    compareHints(label, plain, "back to the first text, larger");
}

QTEST_MAIN(TestTextLabel)
#include "tst_textlabel.moc"
