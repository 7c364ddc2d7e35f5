// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tooltip widget rendered offscreen: its size follows the metrics of its
// font, and the text lands where the alignment says. Nothing here assumes a
// font; every expectation comes from QFontMetrics of the widget's font.
#include "tipswidget.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Draws the widget off screen and hands back the picture that ink() measures, so a test can judge
// where the text landed without a window on a screen.
QImage render(QWidget &widget)
{
    // A widget of size 0 x 0 would give a null image that cannot be painted on, so each side is at
    // least one pixel.
    QImage image(widget.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without the fill, leftover alpha values would count
    // as ink.
    image.fill(Qt::transparent);
    // No window background: every pixel that is not transparent is text.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The bounding box of the painted pixels inside area.
QRect ink(const QImage &image, const QRect &area)
{
    // Starts as a null rectangle, which a union ignores, so the first painted pixel sets the box
    // by itself. With no ink it stays null, and callers test that with isEmpty().
    QRect box;
    // Clipping keeps pixel() within the image. An area wholly outside it gives an empty rectangle,
    // and the loops below then do not run.
    const QRect bounded = area.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside, hence <=: an area 40 high
    // from 0 ends at 39.
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The size is given in pixels, not points, so it does not depend on the screen's resolution. The
// family is left at the application's default.
QFont testFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// its namesake. The tests build their own widgets, so none depends on what another left behind.
class TestTipsWidget : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void htmlBecomesPlainText_data();
    void htmlBecomesPlainText();
    void singleLineCentred();
    void listSizes_data();
    void listSizes();
    void linesLeftAligned();
    void oneLineListCentredAfterMargin();
    void emptyListPaintsNothing();
    void penIsBrightText();
    void fontChangeResizes_data();
    void fontChangeResizes();
    void modesKeepTheirContent();
};

void TestTipsWidget::startsEmpty()
{
    // The parent is declared first, so the widget is destroyed before it and detaches itself. In
    // the reverse order the parent would delete an object that lives on the stack.
    QWidget parent;
    Dock::TipsWidget widget(&parent);
    QCOMPARE(widget.parentWidget(), &parent);
    QCOMPARE(widget.mode(), Dock::TipsWidget::SingleLine);
    QCOMPARE(widget.text(), QString());
    QCOMPARE(widget.textList(), QStringList());
    // Qt makes a widget without a parent a window, so the plain type can be checked only on one
    // that has a parent.
    QCOMPARE(widget.windowType(), Qt::Widget);
}

// The column names and types must match the QFETCH lines of the test, and the values in a row
// follow the order of the columns.
void TestTipsWidget::htmlBecomesPlainText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("bold word, spaces, plain word")
        << QStringLiteral("<b>Bold</b>   plain") << QStringLiteral("Bold plain");
    // Runs of blanks, line breaks and tabs shrink to one space, and the blanks at both ends go.
    QTest::newRow("plain with line breaks and tabs")
        << QStringLiteral("  two\n\tlines  ") << QStringLiteral("two lines");
    QTest::newRow("paragraphs") << QStringLiteral("<p>first</p><p>second</p>")
                                << QStringLiteral("first second");
    // Entities are decoded once: the resulting <tag> is kept as text and not taken for markup, and
    // the non-breaking space ends up as an ordinary one.
    QTest::newRow("entities") << QStringLiteral("&lt;tag&gt; &amp;&nbsp;more")
                              << QStringLiteral("<tag> & more");
    QTest::newRow("already plain") << QStringLiteral("CPU: 12%") << QStringLiteral("CPU: 12%");
}

void TestTipsWidget::htmlBecomesPlainText()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    Dock::TipsWidget widget;
    widget.setFont(testFont(18));
    widget.setText(input);
    QCOMPARE(widget.mode(), Dock::TipsWidget::SingleLine);
    QCOMPARE(widget.text(), text);
    const QFontMetrics metrics(widget.font());
    // The width is measured on the cleaned text, not on the input, whose tags would make it wider.
    // The extra 20 pixels are the two margins of 10.
    QCOMPARE(widget.size(), QSize(metrics.horizontalAdvance(text) + 20, metrics.height()));
    // Equal minimum and maximum mean the size is fixed, so a layout cannot stretch or squeeze the
    // widget.
    QCOMPARE(widget.minimumSize(), widget.maximumSize());
}

void TestTipsWidget::singleLineCentred()
{
    Dock::TipsWidget widget;
    widget.setFont(testFont(20));
    const QString text = QStringLiteral("Bold plain");
    widget.setText(QStringLiteral("<b>Bold</b>   plain"));
    const QFontMetrics metrics(widget.font());
    const QRect box = ink(render(widget), QRect(QPoint(0, 0), widget.size()));
    QVERIFY(!box.isEmpty());
    // Centred: the advance leaves 10 pixels on either side.
    const QRect glyphs = metrics.boundingRect(text);
    // Ink need not begin where the advance begins, so the glyphs' own offset is added. With an
    // offset of 1 the ink is expected at 11, and 9 to 13 passes, which leaves room for smoothed
    // edges.
    QVERIFY2(qAbs(box.left() - (10 + glyphs.left())) <= 2, qPrintable(QString::number(box.left())));
    QVERIFY2(qAbs(box.right() - (10 + glyphs.right())) <= 2,
             qPrintable(QString::number(box.right())));
    const int middle = (box.top() + box.bottom()) / 2;
    // The vertical check is looser, because the middle of the ink depends on which letters rise or
    // descend. With a height of 24 it may be off by 6.
    QVERIFY(qAbs(middle - widget.height() / 2) <= metrics.height() / 4);
}

void TestTipsWidget::listSizes_data()
{
    QTest::addColumn<QStringList>("lines");
    // The double space must survive: lines of a list are compared unchanged, unlike the single
    // text, whose blanks are collapsed.
    QTest::newRow("one line") << QStringList { QStringLiteral("CPU:  12% 45℃") };
    QTest::newRow("tooltip") << QStringList {
        QStringLiteral("CPU:  12% 45℃"),      QStringLiteral("MEM: 3.2G/ 16G=20%"),
        QStringLiteral("SWAP:  0K/2.0G= 0%"), QStringLiteral("UP:  1.2G 1.5K/s"),
        QStringLiteral("DOWN: 15G  12K/s"),   QStringLiteral("BAT: 12.35W")
    };
    // The longest line comes last, so a width taken from the first line alone would fail.
    QTest::newRow("widest last") << QStringList { QStringLiteral("i"), QStringLiteral("ii"),
                                                  QStringLiteral("WWWWWWWW") };
}

void TestTipsWidget::listSizes()
{
    QFETCH(QStringList, lines);
    Dock::TipsWidget widget;
    widget.setFont(testFont(15));
    widget.setTextList(lines);
    QCOMPARE(widget.mode(), Dock::TipsWidget::MultiLine);
    QCOMPARE(widget.textList(), lines);
    const QFontMetrics metrics(widget.font());
    int widest = 0;
    for (const QString &line : qAsConst(lines))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // Rows are stacked by height() with no leading between them, so six lines of height 18 make
    // 108 pixels. The margin is added once, to the widest line.
    QCOMPARE(widget.size(), QSize(widest + 20, metrics.height() * lines.size()));
    QCOMPARE(widget.minimumSize(), widget.maximumSize());
}

void TestTipsWidget::linesLeftAligned()
{
    Dock::TipsWidget widget;
    widget.setFont(testFont(20));
    // The widest line sets the widget's width. The shorter ones then have room to spare, and
    // centring them would move them visibly away from the left margin.
    const QStringList lines { QStringLiteral("WWWWWWWW"), QStringLiteral("Hi"),
                              QStringLiteral("MMMM") };
    widget.setTextList(lines);
    const QFontMetrics metrics(widget.font());
    const int lineHeight = metrics.height();
    const QImage image = render(widget);
    for (int i = 0; i < lines.size(); ++i) {
        // Row i covers the pixels from i * lineHeight up to the next row; with a height of 24, row
        // 2 runs from 48 to 71. Looking at one row at a time ties the ink to its line.
        const QRect row(0, i * lineHeight, widget.width(), lineHeight);
        const QRect box = ink(image, row);
        QVERIFY2(!box.isEmpty(), qPrintable(lines.at(i)));
        // Every line starts 10 pixels from the left edge, short ones too.
        const QRect glyphs = metrics.boundingRect(lines.at(i));
        QVERIFY2(qAbs(box.left() - (10 + glyphs.left())) <= 2,
                 qPrintable(QStringLiteral("%1: %2").arg(lines.at(i)).arg(box.left())));
        // The left edge alone would not reveal a line that is cut off, so the width of the ink is
        // compared too.
        QVERIFY2(qAbs(box.width() - glyphs.width()) <= 3, qPrintable(lines.at(i)));
        // Vertically centred in its own row.
        const int middle = (box.top() + box.bottom()) / 2;
        QVERIFY(qAbs(middle - (row.top() + lineHeight / 2)) <= lineHeight / 4);
    }
}

// A list of one line has the size of a single text but is painted further right. With an advance
// of 50 both widgets are 70 wide; the single text spans about 10 to 60, the list's line about 20
// to 70.
void TestTipsWidget::oneLineListCentredAfterMargin()
{
    const QString text = QStringLiteral("Hello");
    Dock::TipsWidget single;
    single.setFont(testFont(20));
    single.setText(text);
    Dock::TipsWidget list;
    list.setFont(testFont(20));
    list.setTextList({ text });
    QCOMPARE(list.size(), single.size());

    const QRect singleBox = ink(render(single), QRect(QPoint(0, 0), single.size()));
    const QRect listBox = ink(render(list), QRect(QPoint(0, 0), list.size()));
    QVERIFY(!singleBox.isEmpty());
    QVERIFY(!listBox.isEmpty());
    // The same centring, in a rectangle that starts 10 pixels in.
    QVERIFY2(qAbs(listBox.left() - (singleBox.left() + 10)) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(listBox.left()).arg(singleBox.left())));
    QCOMPARE(listBox.top(), singleBox.top());
}

void TestTipsWidget::emptyListPaintsNothing()
{
    Dock::TipsWidget widget;
    widget.setFont(testFont(20));
    // A single text is set first, so there is something stale that could wrongly appear once the
    // list is empty.
    widget.setText(QStringLiteral("before"));
    widget.setTextList({});
    // An empty list has no margins either: the width is 0, not 20.
    QCOMPARE(widget.size(), QSize(0, 0));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The region is given explicitly, since the default is the widget's own rectangle, which is
    // empty here. The 40 x 40 image leaves room for stray ink to show.
    widget.render(&painter, QPoint(), QRegion(0, 0, 40, 40), QWidget::DrawChildren);
    painter.end();
    QVERIFY(ink(image, image.rect()).isEmpty());
}

void TestTipsWidget::penIsBrightText()
{
    Dock::TipsWidget widget;
    widget.setFont(testFont(24));
    QPalette palette = widget.palette();
    // Each text role gets a different primary colour, so using the wrong role shows up in the
    // green or blue channel.
    palette.setColor(QPalette::BrightText, QColor(255, 0, 0));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    widget.setPalette(palette);
    widget.setTextList({ QStringLiteral("MMMM"), QStringLiteral("WWWW") });
    const QImage image = render(widget);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            ++painted;
            // Smoothed edges differ in alpha, not in hue, so exact zeros can be demanded even of
            // half-covered pixels.
            QCOMPARE(qGreen(pixel), 0);
            QCOMPARE(qBlue(pixel), 0);
        }
    }
    // Without this count the test would also pass when nothing was painted.
    QVERIFY(painted > 0);
}

void TestTipsWidget::fontChangeResizes_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QStringList>("content");
    QTest::addColumn<bool>("resizes");
    QTest::newRow("lines") << true
                           << QStringList { QStringLiteral("CPU:  12% "),
                                            QStringLiteral("MEM: 3.2G/ 16G=20%") }
                           << true;
    QTest::newRow("single text") << false << QStringList { QStringLiteral("<i>monitor</i>") }
                                 << true;
    // Blanks alone leave no text to measure, so the size is expected to stay as it was before the
    // font change.
    QTest::newRow("blank single text") << false << QStringList { QStringLiteral("   ") } << false;
}

void TestTipsWidget::fontChangeResizes()
{
    QFETCH(bool, list);
    QFETCH(QStringList, content);
    QFETCH(bool, resizes);
    Dock::TipsWidget widget;
    widget.setFont(testFont(12));
    if (list)
        widget.setTextList(content);
    else
        widget.setText(content.first());
    const QSize before = widget.size();

    // The content is not set again: the font change by itself must bring the new size.
    widget.setFont(testFont(30));
    const QFontMetrics metrics(widget.font());
    QSize expected = before;
    if (resizes && list) {
        int widest = 0;
        for (const QString &line : qAsConst(content))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        expected = QSize(widest + 20, metrics.height() * content.size());
    } else if (resizes) {
        expected = QSize(metrics.horizontalAdvance(widget.text()) + 20, metrics.height());
    }
    QCOMPARE(widget.size(), expected);
    // Checks the row as well: if both fonts happened to give the same size, the comparison above
    // would prove nothing about resizing.
    QCOMPARE(widget.size() != before, resizes);

    if (list) {
        // The new size is the one painting uses: the last line fills the last row.
        const QImage image = render(widget);
        const int lineHeight = metrics.height();
        QVERIFY(!ink(image, QRect(0, (content.size() - 1) * lineHeight, widget.width(), lineHeight))
                     .isEmpty());
    }
}

void TestTipsWidget::modesKeepTheirContent()
{
    Dock::TipsWidget widget;
    widget.setFont(testFont(20));
    const QStringList lines { QStringLiteral("first line"), QStringLiteral("second line"),
                              QStringLiteral("third line") };
    widget.setTextList(lines);
    widget.setText(QStringLiteral("only"));
    QCOMPARE(widget.mode(), Dock::TipsWidget::SingleLine);
    QCOMPARE(widget.textList(), lines);

    // Only the single text is painted: one centred run in one line's height.
    const QFontMetrics metrics(widget.font());
    QCOMPARE(widget.size(),
             QSize(metrics.horizontalAdvance(QStringLiteral("only")) + 20, metrics.height()));
    const QRect box = ink(render(widget), QRect(QPoint(0, 0), widget.size()));
    QVERIFY(!box.isEmpty());
    const QRect glyphs = metrics.boundingRect(QStringLiteral("only"));
    QVERIFY(qAbs(box.left() - (10 + glyphs.left())) <= 2);

    // This list equals the one still stored, so skipping unchanged content would leave the widget
    // in single-line mode with a single line's height.
    widget.setTextList(lines);
    QCOMPARE(widget.mode(), Dock::TipsWidget::MultiLine);
    QCOMPARE(widget.text(), QStringLiteral("only"));
    QCOMPARE(widget.height(), metrics.height() * 3);
}

// The generated main() creates the application object that widgets and font metrics need before
// the tests run.
QTEST_MAIN(TestTipsWidget)
#include "tst_tipswidget.moc"
