// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The about dialog: its fixed form, its texts and accessible names, and the
// pages its three buttons open.
#include "aboutdialog.h"
#include "markingtranslator.h"
#include "namelessprobe.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// Stands in for the desktop's browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they were asked for. The recorder lives as long as the test object,
    // so the list carries over from one test to the next; a test that checks it clears it first.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name, given as the string "open" in initTestCase. It has
    // to stay a slot taking a QUrl: after a rename the code would still compile, but no address
    // would arrive here.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// QtTest runs the private slots in the order they are declared, each `_data` function just before
// the test it feeds. Each test builds its own AboutDialog, so the recorder is the one thing the
// tests share.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void form_data();
    void form();
    void accessibleNames();
    void namedBeforeAsked();
    void creationOrder();
    void window();
    void title();
    void buttonsOpenTheirPages_data();
    void buttonsOpenTheirPages();
    void okAndCancelClose_data();
    void okAndCancelClose();
    void textsGoThroughTranslation();
    void renders();

private:
    // QDesktopServices keeps a pointer to this without owning it, so it has to live from
    // initTestCase to cleanupTestCase; as a member of the test object it does.
    UrlRecorder browser;
};

void TestAboutDialog::initTestCase()
{
    // Both schemes are taken over because the page addresses come from build macros and may use
    // either. A scheme without a handler here would go to the real desktop and open a browser
    // during the test run.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
}

// Takes the handlers back while the recorder still exists, so QDesktopServices is not left with a
// pointer to a destroyed object.
void TestAboutDialog::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// One row for each direct child of the dialog, with its rectangle in the dialog's coordinates. The
// button box has no text of its own; its empty string is a filler that form() does not compare.
void TestAboutDialog::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("buttonBox") << QStringLiteral("buttonBox") << QByteArray("QDialogButtonBox")
                               << QRect(200, 240, 171, 32) << QString();
    QTest::newRow("label") << QStringLiteral("label") << QByteArray("QLabel")
                           << QRect(10, 30, 381, 51) << QStringLiteral("Nimbet（托盘插件）");
    QTest::newRow("label_2") << QStringLiteral("label_2") << QByteArray("QLabel")
                             << QRect(140, 80, 131, 31) << QStringLiteral("版本号：20220902");
    QTest::newRow("giteePushButton")
        << QStringLiteral("giteePushButton") << QByteArray("QPushButton") << QRect(160, 180, 91, 36)
        << QStringLiteral("gitee主页");
    QTest::newRow("githubPushButton")
        << QStringLiteral("githubPushButton") << QByteArray("QPushButton")
        << QRect(270, 180, 91, 36) << QStringLiteral("github主页");
    QTest::newRow("label_3") << QStringLiteral("label_3") << QByteArray("QLabel")
                             << QRect(150, 110, 131, 31)
                             << QStringLiteral("作者：") + QStringLiteral(NIMBET_AUTHOR);
    QTest::newRow("blogPushButton") << QStringLiteral("blogPushButton") << QByteArray("QPushButton")
                                    << QRect(50, 180, 91, 36) << QStringLiteral("个人博客");
}

// Checks one widget against its row. The dialog is not shown, so the geometry is the one its
// constructor set, untouched by a window manager.
void TestAboutDialog::form()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    AboutDialog dialog(nullptr);
    const QList<QWidget *> matches = dialog.findChildren<QWidget *>(name);
    // The search goes through all levels, so a count of one also rules out a second widget of the
    // same name deeper in the dialog.
    QCOMPARE(matches.size(), 1);
    QWidget *widget = matches.first();
    // Compares the exact class; a qobject_cast would let a subclass pass as well.
    QCOMPARE(QByteArray(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), &dialog);
    QCOMPARE(widget->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
}

void TestAboutDialog::accessibleNames()
{
    // Each widget is announced by the text it shows; the dialog, whose title
    // says only "Dialog", by its heading; the button box by its buttons.
    AboutDialog dialog(nullptr);
    QCOMPARE(dialog.accessibleName(), QStringLiteral("Nimbet（托盘插件）"));
    // Direct children leave out OK and Cancel, which belong to the button box. That is why seven
    // are expected here, while renders(), which searches all levels for push buttons, finds those
    // two as well.
    const QList<QWidget *> widgets
        = dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(widgets.size(), 7);
    for (QWidget *widget : widgets) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(widget->accessibleName(), label->text());
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            QCOMPARE(widget->accessibleName(), button->text());
    }
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QStringList buttons;
    for (QAbstractButton *button : box->buttons())
        buttons << button->text();
    QCOMPARE(buttons.size(), 2);
    // The expected name is built from what the buttons show rather than written out, since a
    // platform theme may word or order OK and Cancel differently.
    QCOMPARE(box->accessibleName(), buttons.join(QLatin1Char(' ')));
    QStringList names;
    for (QWidget *widget : widgets)
        names << widget->accessibleName();
    // Seven widgets and seven different names: a set drops duplicates, so two widgets announced
    // alike would make it smaller.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 7);
}

void TestAboutDialog::namedBeforeAsked()
{
    // The dock's accessibility factory logs a warning for every widget Qt asks
    // it about without a name; Qt asks at a widget's first text or showing.
    NamelessProbe probe;
    // Built after the probe, so that questions Qt asks while the constructor is still setting
    // texts fall within the probe's lifetime.
    AboutDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QList<QWidget *> ours = dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ours << &dialog;
    QCOMPARE(probe.askedWithoutName(ours), QStringList());
    // Guards against an empty success: a widget Qt has not asked about could not show up as
    // nameless, so each of the eight must have been asked about.
    for (QWidget *widget : qAsConst(ours))
        QVERIFY2(probe.asked(widget), qPrintable(widget->objectName()));
}

// Qt lists children in the order they were created as long as none is raised or lowered, and by
// default the Tab key follows that order too. A reordered constructor would thus show to keyboard
// users.
void TestAboutDialog::creationOrder()
{
    AboutDialog dialog(nullptr);
    QStringList names;
    const QList<QWidget *> children
        = dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        names << child->objectName();
    QCOMPARE(names,
             QStringList({ "buttonBox", "label", "label_2", "giteePushButton", "githubPushButton",
                           "label_3", "blogPushButton" }));
}

void TestAboutDialog::window()
{
    QWidget parent;
    AboutDialog dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.metaObject()->className(), "AboutDialog");
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(dialog.size(), QSize(400, 300));
    QCOMPARE(dialog.minimumSize(), QSize(400, 300));
    QCOMPARE(dialog.maximumSize(), QSize(400, 300));
    QCOMPARE(dialog.windowModality(), Qt::NonModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Asks for more than the maximum. With minimum and maximum both at 400x300 Qt bounds the
    // request, so the size must come out unchanged even when the window is already on screen.
    dialog.resize(800, 600);
    QCOMPARE(dialog.size(), QSize(400, 300));
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(box->orientation(), Qt::Horizontal);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void TestAboutDialog::title()
{
    AboutDialog dialog(nullptr);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    QCOMPARE(label->styleSheet(), QStringLiteral("font: 70 15pt \"Noto Sans CJK SC\";"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->minimumSize(), QSize(0, 0));
    QCOMPARE(label->maximumSize(), QSize(381, 51));
    // The style sheet's font reaches the label once it is polished.
    label->ensurePolished();
    QCOMPARE(label->font().pointSize(), 15);
    // QFont::family() gives the family that was asked for, not the one found, so this holds on a
    // machine without that font.
    QCOMPARE(label->font().family(), QStringLiteral("Noto Sans CJK SC"));
}

void TestAboutDialog::buttonsOpenTheirPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QUrl>("page");
    QTest::newRow("gitee") << QStringLiteral("giteePushButton")
                           << QUrl(QStringLiteral(NIMBET_GITEE_URL), QUrl::TolerantMode);
    QTest::newRow("github") << QStringLiteral("githubPushButton")
                            << QUrl(QStringLiteral(NIMBET_GITHUB_URL), QUrl::TolerantMode);
    QTest::newRow("blog") << QStringLiteral("blogPushButton")
                          << QUrl(QStringLiteral(NIMBET_BLOG_URL), QUrl::TolerantMode);
}

void TestAboutDialog::buttonsOpenTheirPages()
{
    QFETCH(QString, button);
    QFETCH(QUrl, page);
    // An empty or malformed macro would give an invalid address; this tells it apart from a button
    // that does not work.
    QVERIFY(page.isValid());
    QVERIFY(page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http"));

    browser.opened.clear();
    AboutDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    // Compares the whole list, so a second opening by the same click fails as well as a wrong
    // page.
    QCOMPARE(browser.opened, QList<QUrl>({ page }));
    // Whatever the browser did, the dialog stays as it was.
    QVERIFY(dialog.isVisible());
    // A dialog that was rejected also has result 0, so it is the visibility check before this that
    // tells an open dialog from a cancelled one; this one rules out acceptance.
    QCOMPARE(dialog.result(), 0);
}

// The enum values travel as int, a type QtTest can store in a column without a registration;
// okAndCancelClose() casts the button back.
void TestAboutDialog::okAndCancelClose_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void TestAboutDialog::okAndCancelClose()
{
    QFETCH(int, button);
    QFETCH(int, result);
    browser.opened.clear();
    AboutDialog dialog(nullptr);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(box->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);
    // One click must end the dialog once. A button wired up twice would emit finished again and
    // make this 2.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), result);
    QVERIFY(!dialog.isVisible());
    QVERIFY(browser.opened.isEmpty());
}

void TestAboutDialog::textsGoThroughTranslation()
{
    MarkingTranslator translator("AboutDialog");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    AboutDialog dialog(nullptr);
    // The texts were fetched while the dialog was being built, so the translator can go before the
    // checks, and QStringLiteral comparisons below are not affected by it.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("«Dialog»"));
    const QList<QPair<QString, QString>> texts {
        { "label", "Nimbet（托盘插件）" },
        { "label_2", "版本号：20220902" },
        { "giteePushButton", "gitee主页" },
        { "githubPushButton", "github主页" },
        { "blogPushButton", "个人博客" },
        { "label_3", QStringLiteral("作者：") + QStringLiteral(NIMBET_AUTHOR) },
    };
    for (const auto &text : texts) {
        QWidget *widget = dialog.findChild<QWidget *>(text.first);
        const QString shown = qobject_cast<QLabel *>(widget)
            ? static_cast<QLabel *>(widget)->text()
            : static_cast<QPushButton *>(widget)->text();
        // One pair of marks around the whole string. For label_3 this means that prefix and author
        // are enclosed together: a label whose prefix alone was translated would read «作者：»
        // followed by a bare name.
        QCOMPARE(shown, QStringLiteral("«") + text.second + QStringLiteral("»"));
        QCOMPARE(widget->accessibleName(), shown);
    }
    QCOMPARE(dialog.accessibleName(), QStringLiteral("«Nimbet（托盘插件）»"));
}

void TestAboutDialog::renders()
{
    AboutDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPixmap pixmap = dialog.grab();
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = pixmap.devicePixelRatio();
    QCOMPARE(image.size(), (QSizeF(400, 300) * ratio).toSize());
    image.save(QStringLiteral(TEST_BINARY_DIR "/aboutdialog.png"));

    // Each button draws its frame at its place, whatever fonts there are.
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 5); // three links, OK and Cancel
    for (QPushButton *button : buttons) {
        // OK and Cancel are placed relative to the button box, so geometry() would not do for
        // them; mapTo() gives a position in the dialog for all five.
        const QRect inDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        // The picture is in device pixels, the widgets are not. At a ratio of 2 the button at
        // (160, 180) sized 91x36 is looked for at (320, 360) with 182x72 pixels.
        const QRect rect((QPointF(inDialog.topLeft()) * ratio).toPoint(),
                         (QSizeF(inDialog.size()) * ratio).toSize());
        QSet<QRgb> colours;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                colours.insert(image.pixel(x, y));
        // One single colour would mean an area where nothing was drawn. Two are enough to show a
        // frame, without depending on style or fonts.
        QVERIFY2(colours.size() >= 2, qPrintable(button->text()));
    }
    // Outside the widgets the dialog is plain background.
    const QRgb background = image.pixel(QPoint(5, 5) * ratio);
    // x = 395 is right of the widest widget, the heading, which ends at 10 + 381 = 391; (5, 5) is
    // left of and above all widgets. Both points move if the form does.
    QCOMPARE(image.pixel(QPoint(395, 150) * ratio), background);
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
