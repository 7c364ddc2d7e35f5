// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The item's label measures its text once where QLabel measures it three
// times; its size hints must still be QLabel's own, for every kind of text
// and after every change that moves them. Given less width than its text
// needs, it draws the text smaller, exactly as a label of that size would.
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
    void hintsAsQLabel_data();
    void hintsAsQLabel();
    void fitsTheWidthGiven_data();
    void fitsTheWidthGiven();
    void fittedSizeIsTheLargestThatFits_data();
    void fittedSizeIsTheLargestThatFits();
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

namespace {

QImage drawn(QLabel &label, const QSize &size)
{
    label.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

void TestTextLabel::fitsTheWidthGiven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minimum");  // smallest pixel size, 0 for none
    QTest::addColumn<int>("percent");  // of the width the text needs
    QTest::addColumn<int>("smallest"); // pixel size drawn, at least
    QTest::addColumn<int>("largest");  // and at most

    const QString item = QStringLiteral("CPU: 5%\nMEM:21%");
    QTest::newRow("wide enough") << item << 7 << 100 << 14 << 14;
    QTest::newRow("wider") << item << 7 << 150 << 14 << 14;
    QTest::newRow("three quarters") << item << 7 << 75 << 7 << 11;
    QTest::newRow("half") << item << 7 << 50 << 7 << 7;
    QTest::newRow("far too narrow") << item << 7 << 10 << 7 << 7;
    QTest::newRow("off") << item << 0 << 50 << 14 << 14;
    QTest::newRow("minimum above the size") << item << 20 << 50 << 14 << 14;
    QTest::newRow("one long line") << QStringLiteral("▾ 986K/s, ▴ 1.5K/s") << 5 << 60 << 5 << 9;
    // Drawn by QLabel, and left to it.
    QTest::newRow("rich text") << QStringLiteral("<b>CPU</b> 5%") << 7 << 50 << 0 << 0;
}

void TestTextLabel::fitsTheWidthGiven()
{
    QFETCH(QString, text);
    QFETCH(int, minimum);
    QFETCH(int, percent);
    QFETCH(int, smallest);
    QFETCH(int, largest);

    QFont font(QStringLiteral("Noto Mono"));
    font.setPixelSize(14);
    TextLabel label;
    TextLabel plain;
    for (TextLabel *each : { &label, &plain }) {
        each->setFont(font);
        each->setAlignment(Qt::AlignCenter);
        each->setStyleSheet(QStringLiteral("QLabel {color: #fff;}"));
        each->setText(text);
    }
    label.setMinimumFitPixelSize(minimum);
    QCOMPARE(label.minimumFitPixelSize(), minimum);
    // It asks for what its text needs, and accepts what the smallest size
    // needs.
    const QSize hint = plain.sizeHint();
    QCOMPARE(label.sizeHint(), hint);
    if (minimum > 0 && minimum < 14 && smallest > 0)
        QVERIFY(label.minimumSizeHint().width() < hint.width() * 2 / 3);
    else
        QCOMPARE(label.minimumSizeHint(), plain.minimumSizeHint());

    const QSize given(hint.width() * percent / 100, hint.height());
    const QImage image = drawn(label, given);
    QVERIFY2(label.drawnPixelSize() >= smallest && label.drawnPixelSize() <= largest,
             qPrintable(QString::number(label.drawnPixelSize())));
    if (smallest == 0)
        return;
    // What a label of that size shows, pixel for pixel; at the label's own
    // size that is the label as it always was.
    QFont shown = font;
    shown.setPixelSize(label.drawnPixelSize());
    plain.setFont(shown);
    QCOMPARE(image, drawn(plain, given));
    // Fitted where a smaller size was possible: every line within the width.
    if (label.drawnPixelSize() > qMax(minimum, 1) && label.drawnPixelSize() < 14) {
        const QFontMetricsF metrics(shown);
        for (const QString &line : text.split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= given.width(), qPrintable(line));
        // And the size one larger would not have fitted.
        QFont larger = shown;
        larger.setPixelSize(shown.pixelSize() + 1);
        qreal widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, QFontMetricsF(larger).horizontalAdvance(line));
        QVERIFY(widest > given.width());
    }
}

void TestTextLabel::fittedSizeIsTheLargestThatFits_data()
{
    // Spacing between letters, in pixels: it does not shrink with the size.
    QTest::addColumn<int>("spacing");
    QTest::newRow("as the font has it") << 0;
    QTest::newRow("letters spaced out") << 2;
    QTest::newRow("letters drawn together") << -1;
}

void TestTextLabel::fittedSizeIsTheLargestThatFits()
{
    // Text widths do not shrink quite in proportion to the size (glyph
    // advances are whole pixels at small sizes, letter spacing does not
    // shrink at all), so the proportion gives a size too large or too small:
    // across many widths, the size drawn is one at which the text fits, and
    // one size larger it would not have.
    QFETCH(int, spacing);
    const QString text = QStringLiteral("CPU: 5%\nMEM:21%");
    QFont font(QStringLiteral("Noto Mono"));
    font.setPixelSize(14);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    const auto widthAt = [&](int pixels) {
        TextLabel reference;
        QFont sized = font;
        sized.setPixelSize(pixels);
        reference.setFont(sized);
        reference.setText(text);
        return reference.sizeHint().width();
    };
    TextLabel label;
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.setText(text);
    label.setMinimumFitPixelSize(5);
    const QSize hint = label.sizeHint();
    int fitted = 0;
    for (int width = widthAt(5); width < hint.width(); ++width) {
        drawn(label, QSize(width, hint.height()));
        const int size = label.drawnPixelSize();
        QVERIFY2(widthAt(size) <= width,
                 qPrintable(QStringLiteral("%1 px at %2").arg(size).arg(width)));
        QVERIFY2(
            size == 13 || widthAt(size + 1) > width,
            qPrintable(
                QStringLiteral("%1 px at %2, %3 fits too").arg(size).arg(width).arg(size + 1)));
        fitted += size < 14 ? 1 : 0;
    }
    QVERIFY(fitted > 10);
}

QTEST_MAIN(TestTextLabel)
#include "tst_textlabel.moc"
