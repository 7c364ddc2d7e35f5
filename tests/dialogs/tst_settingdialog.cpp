// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings dialog's behaviour: which page it opens on, how each widget
// class shows a value and reads it back, the colour dialog, and the debug line
// for a key without a widget.
#include "nimbetplugin.h"
#include "pluginsettingdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {

// One message as the handler saw it. The strings are copies, because the pointers in
// QMessageLogContext are good only for the duration of the handler call.
struct LogLine
{
    QtMsgType type;
    QString category;
    QString file;
    QString function;
    QString text;
};

// Grows through the handler and is emptied by init(), so a count taken in a test covers that test,
// or that data row, from its start.
QList<LogLine> logLines;
// The handler found at installation. It is needed twice: to pass messages on and to be put back at
// the end.
QtMessageHandler previousHandler = nullptr;

// Keeps every message and hides debug lines from the test's output, since the tests provoke them
// on purpose. Anything above debug still goes on to the earlier handler, so a warning from Qt
// stays visible in the log. Where a message comes without file or function, fromUtf8() turns the
// null pointer into an empty string.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    logLines.append({ type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                      QString::fromUtf8(context.function), text });
    if (type != QtDebugMsg && previousHandler)
        previousHandler(type, context, text);
}

// Picks the dialog's "cannot find" lines by their beginning. Other debug output, from Qt or the
// plug-in, must not disturb the counts the tests make.
QList<LogLine> missingWidgetLines()
{
    QList<LogLine> lines;
    for (const LogLine &line : qAsConst(logLines)) {
        if (line.text.startsWith(QStringLiteral("不能找到对象名为：")))
            lines << line;
    }
    return lines;
}

// The settings as they are before the user changes anything, built afresh on each call from the
// plug-in's own table. colourDialog() relies on that when it compares its map with a new copy.
Settings defaults()
{
    Settings map;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems)
        map.insert(item.key, item.defaultValue);
    return map;
}

// The ten colour previews. Each name is at once an object name in the form and a key in the
// settings, and differs from its button's name just in the ending: netUpWidget belongs to
// netUpColorPushButton.
const QStringList previewNames { "cpuWorkWidget",      "cpuBorderWidget", "cpuBackgroundWidget",
                                 "memUsedWidget",      "memBorderWidget", "memBackgroundWidget",
                                 "netUpWidget",        "netDownWidget",   "netBorderWidget",
                                 "netBackgroundWidget" };

// What a widget shows, in the kind the dialog would read it back in.
QVariant shownValue(QWidget *widget)
{
    // The exact class name, not qobject_cast: every widget is a QWidget, so a cast would take
    // labels and buttons for colour previews.
    const QByteArray cls = widget->metaObject()->className();
    if (cls == "QComboBox")
        return static_cast<QComboBox *>(widget)->currentIndex();
    if (cls == "QCheckBox")
        return static_cast<QCheckBox *>(widget)->isChecked();
    if (cls == "QSpinBox")
        return static_cast<QSpinBox *>(widget)->value();
    if (cls == "QLineEdit")
        return static_cast<QLineEdit *>(widget)->text();
    if (cls == "QWidget") {
        // A preview shows its colour whether or not the dialog is the active
        // window, and greyed out only as a whole widget would be.
        const QPalette palette = widget->palette();
        const QColor shown = palette.color(QPalette::Active, QPalette::Window);
        for (QPalette::ColorGroup group : { QPalette::Inactive, QPalette::Disabled }) {
            // The text returned here is no colour, so sameValue() fails on the kind, and
            // describe() prints the sentence as the reason.
            if (palette.color(group, QPalette::Window) != shown)
                return QStringLiteral("a colour that differs between colour groups");
        }
        return shown;
    }
    // Labels, buttons and containers show no setting; an invalid value stands for that and equals
    // none of the expected ones.
    return QVariant();
}

// Both the value and its kind must match: a check box read back as 1 instead
// of true would already be a different value in the store.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    // The kind has to be compared on its own, because QVariant's == converts between numeric kinds
    // and would accept 1 for true.
    return actual.userType() == expected.userType() && actual == expected;
}

// Kind and value for a failure message, such as int(200). The kind comes first because two values
// that print alike may differ just there. An invalid value gives "()".
QString describe(const QVariant &value)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.typeName()), value.toString());
}

} // namespace

// Each test hands the dialog a map of its own and follows the same path: the constructor shows the
// map in the widgets, and getDisplayContentSetting() writes the widgets back into the map it is
// given. The message handler installed at the start is shared by all of them.
class TestSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageChoice_data();
    void pageChoice();
    void showAndReadBack_data();
    void showAndReadBack();
    void widgetsOfOtherClassesAreIgnored_data();
    void widgetsOfOtherClassesAreIgnored();
    void emptyMap();
    void defaultsComeBackInTheDialogsKinds();
    void keyWithoutWidget();
    void onlyTheMapsKeysAreRead();
    void editsStayInTheWidgets();
    void interfaceNameEditableWhereItCounts_data();
    void interfaceNameEditableWhereItCounts();
    void colourDialog_data();
    void colourDialog();
};

void TestSettingDialog::initTestCase()
{
    previousHandler = qInstallMessageHandler(recordMessage);
}

// QtTest calls this before each test and before each data row, so no row sees the lines of the one
// before it.
void TestSettingDialog::init()
{
    logLines.clear();
}

void TestSettingDialog::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

// The mode counts as a number: whatever converts to something other than 0 opens page 1, so 2 does
// too, while "on" converts to 0 and opens page 0. The doubles cover a store that hands whole
// numbers back as 1.0. The invalid QVariant stands for a key that is not there.
void TestSettingDialog::pageChoice_data()
{
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<int>("page");
    QTest::newRow("1") << QVariant(1) << 1;
    QTest::newRow("true") << QVariant(true) << 1;
    QTest::newRow("1.0 from the store") << QVariant(1.0) << 1;
    QTest::newRow("2") << QVariant(2) << 1;
    QTest::newRow("0") << QVariant(0) << 0;
    QTest::newRow("false") << QVariant(false) << 0;
    QTest::newRow("0.0 from the store") << QVariant(0.0) << 0;
    QTest::newRow("text") << QVariant(QStringLiteral("on")) << 0;
    QTest::newRow("missing") << QVariant() << 0;
}

void TestSettingDialog::pageChoice()
{
    QFETCH(QVariant, mode);
    QFETCH(int, page);
    Settings map;
    // For the "missing" row the key is left out altogether; a key holding an invalid value would
    // be a different case.
    if (mode.isValid())
        map.insert(QStringLiteral("chartModeCheckBox"), mode);
    const Settings before = map;
    pluginSettingDialog dialog(&map, nullptr);
    auto *outer = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *inner = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget_2"));
    QCOMPARE(outer->currentIndex(), page);
    // The inner tab widget opens on its third page, whatever the mode says.
    QCOMPARE(inner->tabText(inner->currentIndex()), QStringLiteral("网络图表"));
    QCOMPARE(map, before); // looked up, never inserted

    // Toggling the mode while the dialog is open leaves the page alone.
    auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("chartModeCheckBox"));
    check->toggle();
    QCOMPARE(outer->currentIndex(), page);
}

void TestSettingDialog::showAndReadBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QVariant>("readBack");

    // The parameters are QVariants, so the way a value is written in a row picks its kind: 1 is an
    // int, 1.0 a double, true a bool. That matters, because sameValue() compares the kinds of
    // `shown` and `readBack`.
    const auto row = [](const char *name, const char *key, const QVariant &stored,
                        const QVariant &shown, const QVariant &readBack) {
        QTest::newRow(name) << QString::fromLatin1(key) << stored << shown << readBack;
    };
    // Combo boxes: by index, never by text.
    row("combo index", "displayContentComboBox", 1, 1, 1);
    row("combo index as double", "fontColorComboBox", 2.0, 2, 2);
    // The box has three entries, so the valid indexes are 0 to 2. For 7 QComboBox selects nothing,
    // which is index -1, and that is also what is written back.
    row("combo index out of range", "displayContentComboBox", 7, -1, -1);
    row("combo index negative", "batInfoComboBox", -3, -1, -1);
    // The stored text is that of entry 1, yet entry 0 is expected: the text is converted to a
    // number, which gives 0, and not searched for in the list.
    row("combo text", "fontColorComboBox", QStringLiteral("黑色"), 0, 0);
    // Check boxes: read as integers, written back as booleans.
    row("check 1", "cpuChartCheckBox", 1, true, true);
    row("check 0", "memChartCheckBox", 0, false, false);
    // Any number but 0 ticks the box, and the 2 is not kept: true is written back.
    row("check 2", "netChartCheckBox", 2, true, true);
    row("check true", "chartModeCheckBox", true, true, true);
    row("check 1.0", "cpuChartCheckBox", 1.0, true, true);
    // Text that is no number reads as 0, so even "yes" leaves the box unticked.
    row("check text", "memChartCheckBox", QStringLiteral("yes"), false, false);
    // Spin boxes: bounded to their own range.
    row("interval 50", "updateIntervalSpinBox", 50, 200, 200);
    row("interval 20000", "updateIntervalSpinBox", 20000, 10000, 10000);
    row("interval 1500", "updateIntervalSpinBox", 1500, 1500, 1500);
    row("interval as double", "updateIntervalSpinBox", 2500.0, 2500, 2500);
    // The step of 100 applies to the arrows; a stored 250 is neither rounded nor refused.
    row("peak off the step", "netUpTopSpinBox", 250, 250, 250);
    row("font size 3", "fontSizeSpinBox", 3, 5, 5);
    row("radius 120", "cpuBorderRoundSpinBox", 120, 99, 99);
    // Two rules in a row: "wide" converts to 0, and 0 is below the minimum of 1.
    row("spin text", "wordSpacingSpinBox", QStringLiteral("wide"), 1, 1);
    // Line edits: cut to 50 characters.
    row("word", "cpuDiyWordLineEdit", QStringLiteral("C:"), QStringLiteral("C:"),
        QStringLiteral("C:"));
    row("60 characters", "memDiyWordLineEdit", QString(60, QLatin1Char('m')),
        QString(50, QLatin1Char('m')), QString(50, QLatin1Char('m')));
    // The number comes back as text, so the kind in the map changes from int to QString.
    row("number", "upNetspeedDiyWordLineEdit", 42, QStringLiteral("42"), QStringLiteral("42"));
    row("empty", "downNetspeedDiyWordLineEdit", QString(), QString(), QString());
    // The settings added after the first 36, the same way: an interface's
    // name is cut to what the kernel allows.
    row("interfaces, one named", "netInterfaceComboBox", 2, 2, 2);
    row("scale, automatic", "netScaleComboBox", 1.0, 1, 1);
    // This box has two entries, so 2 is already one past the end.
    row("scale out of range", "netScaleComboBox", 2, -1, -1);
    row("interface name", "netInterfaceLineEdit", QStringLiteral("wg0"), QStringLiteral("wg0"),
        QStringLiteral("wg0"));
    // 15 of the 20 characters remain. Linux allows 16 bytes for an interface name, the closing
    // zero included.
    row("interface name of 20", "netInterfaceLineEdit", QStringLiteral("enp0s20f0u1u2c2i3x4y"),
        QStringLiteral("enp0s20f0u1u2c2"), QStringLiteral("enp0s20f0u1u2c2"));
    // Colour previews: a colour, or anything that converts to one.
    row("colour", "netUpWidget", QColor(1, 2, 3, 4), QColor(1, 2, 3, 4), QColor(1, 2, 3, 4));
    row("colour name", "memUsedWidget", QStringLiteral("red"), QColor(Qt::red), QColor(Qt::red));
    row("colour text from the store", "cpuWorkWidget", QStringLiteral("#fa4a4a"),
        QColor(250, 74, 74), QColor(250, 74, 74));
    // With eight digits QColor reads the alpha first: 80 is 128, then e1, 43 and 00 give 225, 67
    // and 0.
    row("colour text with alpha", "netDownWidget", QStringLiteral("#80e14300"),
        QColor(225, 67, 0, 128), QColor(225, 67, 0, 128));
}

// Takes one setting through the full round: stored, shown by the constructor, read back. The two
// halves are checked apart, so a failure tells which of them is at fault.
void TestSettingDialog::showAndReadBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, readBack);

    Settings map { { key, stored } };
    pluginSettingDialog dialog(&map, nullptr);
    QWidget *widget = dialog.findChild<QWidget *>(key);
    QVERIFY(widget);
    const QVariant actualShown = shownValue(widget);
    QVERIFY2(sameValue(actualShown, shown), qPrintable(describe(actualShown)));
    // The constructor may bound or convert what it shows, but the stored value must stay as it
    // was, kind included, until it is read back.
    QVERIFY2(sameValue(map.value(key), stored), "the constructor wrote into the map");

    dialog.getDisplayContentSetting(&map);
    // Reading back updates the key that is there and adds none for the other widgets of the form.
    QCOMPARE(map.size(), 1);
    QVERIFY2(sameValue(map.value(key), readBack), qPrintable(describe(map.value(key))));
    QVERIFY(missingWidgetLines().isEmpty());
}

void TestSettingDialog::widgetsOfOtherClassesAreIgnored_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("label") << QStringLiteral("label_2");
    QTest::newRow("group box") << QStringLiteral("groupBox_4");
    QTest::newRow("tab widget") << QStringLiteral("tabWidget");
    QTest::newRow("push button") << QStringLiteral("netUpColorPushButton");
    QTest::newRow("button box") << QStringLiteral("buttonBox");
}

void TestSettingDialog::widgetsOfOtherClassesAreIgnored()
{
    QFETCH(QString, key);
    // The second key has a spin box to go with it. It shows that a key the dialog cannot use does
    // not keep it from handling the others.
    Settings map { { key, QStringLiteral("changed") }, { QStringLiteral("fontSizeSpinBox"), 12 } };
    pluginSettingDialog dialog(&map, nullptr);
    QWidget *widget = dialog.findChild<QWidget *>(key);
    QVERIFY(widget);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), QStringLiteral("字体大小："));
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), QStringLiteral("选择颜色"));
    dialog.getDisplayContentSetting(&map);
    // A widget class that holds no setting leaves its key alone when read back: neither
    // overwritten nor removed.
    QCOMPARE(map.value(key), QVariant(QStringLiteral("changed")));
    QCOMPARE(map.value(QStringLiteral("fontSizeSpinBox")), QVariant(12));
    // Found, though not used: no "cannot find" line.
    QVERIFY(missingWidgetLines().isEmpty());
}

void TestSettingDialog::emptyMap()
{
    Settings map;
    pluginSettingDialog dialog(&map, nullptr);
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 0);
    // The form's own values.
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("updateIntervalSpinBox"))->value(), 1000);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("fontSizeSpinBox"))->value(), 9);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("cpuDiyWordLineEdit"))->text(),
             QStringLiteral("CPU："));
    QCOMPARE(
        dialog.findChild<QComboBox *>(QStringLiteral("displayContentComboBox"))->currentIndex(), 0);
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("chartModeCheckBox"))->isChecked());
    // Without a stored colour a preview does not fill its background, so it looks like the dialog
    // around it.
    for (const QString &name : previewNames)
        QVERIFY(!dialog.findChild<QWidget *>(name)->autoFillBackground());
    dialog.getDisplayContentSetting(&map);
    // The map decides which keys are read, so an empty one stays empty, although the form has a
    // value in each widget.
    QVERIFY(map.isEmpty());
    QVERIFY(missingWidgetLines().isEmpty());
}

// Runs all defaults through the dialog at once. They must come back as they were, apart from the
// check boxes, whose integer default returns as a bool: 1 becomes true and 0 false. Default values
// that a widget would have to bound or shorten would fail here.
void TestSettingDialog::defaultsComeBackInTheDialogsKinds()
{
    Settings map = defaults();
    pluginSettingDialog dialog(&map, nullptr);
    dialog.getDisplayContentSetting(&map);
    // The number of settings the plug-in declares; adding one means changing it. Two settings with
    // the same key would also show here, as the map would hold one entry for both.
    QCOMPARE(map.size(), 39);
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        const QVariant value = map.value(item.key);
        QVariant expected = item.defaultValue;
        if (item.key.endsWith(QLatin1String("CheckBox")))
            expected = QVariant(item.defaultValue.toInt() != 0);
        QVERIFY2(sameValue(value, expected),
                 qPrintable(item.key + QLatin1Char(' ') + describe(value)));
    }
    QVERIFY(missingWidgetLines().isEmpty());
}

void TestSettingDialog::keyWithoutWidget()
{
    Settings map { { QStringLiteral("noSuchWidget"), 5 },
                   { QStringLiteral("fontSizeSpinBox"), 12 } };
    pluginSettingDialog dialog(&map, nullptr);
    QList<LogLine> lines = missingWidgetLines();
    // One line from the constructor for the one unknown key; fontSizeSpinBox, which exists, logs
    // nothing.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().type, QtDebugMsg);
    QCOMPARE(lines.first().category, QStringLiteral("default"));
    QCOMPARE(lines.first().text, QStringLiteral("不能找到对象名为： \"noSuchWidget\""));
    // The full signature as GCC and Clang spell it, so a change to the constructor's parameters
    // has to be repeated here.
    QCOMPARE(lines.first().function,
             QStringLiteral("pluginSettingDialog::pluginSettingDialog(Settings*, QWidget*)"));
    // Only the end is compared, since the path before it depends on where the build takes place.
    QVERIFY2(lines.first().file.endsWith(QLatin1String("src/pluginsettingdialog.cpp")),
             qPrintable(lines.first().file));

    dialog.findChild<QSpinBox *>(QStringLiteral("fontSizeSpinBox"))->setValue(14);
    dialog.getDisplayContentSetting(&map);
    lines = missingWidgetLines();
    // The constructor's line is still in the list, as init() clears it between tests and not
    // within one; the second comes from reading back.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.last().text, QStringLiteral("不能找到对象名为： \"noSuchWidget\""));
    QCOMPARE(lines.last().function,
             QStringLiteral("void pluginSettingDialog::getDisplayContentSetting(Settings*)"));
    // A value without a widget survives the round, so settings the form does not know are not lost
    // when the user confirms.
    QCOMPARE(map.value(QStringLiteral("noSuchWidget")), QVariant(5));
    QCOMPARE(map.value(QStringLiteral("fontSizeSpinBox")), QVariant(14));
    QCOMPARE(map.size(), 2);
}

void TestSettingDialog::onlyTheMapsKeysAreRead()
{
    Settings map { { QStringLiteral("fontSizeSpinBox"), 12 } };
    pluginSettingDialog dialog(&map, nullptr);
    // Changes a widget whose key is in neither map, so the 20 must not turn up in either of them.
    dialog.findChild<QSpinBox *>(QStringLiteral("wordSpacingSpinBox"))->setValue(20);
    // A different map from the one the dialog was built with: getDisplayContentSetting() works on
    // the map it is given. The 5 was not shown to the constructor, so it cannot have reached the
    // spin box.
    Settings other { { QStringLiteral("netWidthSpinBox"), 5 } };
    dialog.getDisplayContentSetting(&other);
    // The form's own 40, not the map's 5, and nothing else added.
    QCOMPARE(other, Settings({ { QStringLiteral("netWidthSpinBox"), 40 } }));
    dialog.getDisplayContentSetting(&map);
    QCOMPARE(map, Settings({ { QStringLiteral("fontSizeSpinBox"), 12 } }));
}

void TestSettingDialog::editsStayInTheWidgets()
{
    Settings map = defaults();
    const Settings before = map;
    pluginSettingDialog dialog(&map, nullptr);
    dialog.findChild<QSpinBox *>(QStringLiteral("fontSizeSpinBox"))->setValue(15);
    dialog.findChild<QCheckBox *>(QStringLiteral("chartModeCheckBox"))->setChecked(true);
    dialog.findChild<QLineEdit *>(QStringLiteral("cpuDiyWordLineEdit"))
        ->setText(QStringLiteral("c"));
    dialog.show();
    // Cancelling closes the dialog and leaves the map as it was. The edits stay in the widgets, so
    // the later call still finds them: storing them is the caller's step, not something closing
    // does.
    dialog.reject();
    QCOMPARE(map, before);
    dialog.getDisplayContentSetting(&map);
    QCOMPARE(map.value(QStringLiteral("fontSizeSpinBox")), QVariant(15));
    QCOMPARE(map.value(QStringLiteral("chartModeCheckBox")), QVariant(true));
    QCOMPARE(map.value(QStringLiteral("cpuDiyWordLineEdit")), QVariant(QStringLiteral("c")));
}

void TestSettingDialog::interfaceNameEditableWhereItCounts_data()
{
    QTest::addColumn<QVariant>("choice");
    QTest::addColumn<bool>("editable");
    // With no stored choice the box stays at its first entry, which is not the one that uses a
    // name.
    QTest::newRow("nothing stored") << QVariant() << false;
    QTest::newRow("all but lo") << QVariant(0) << false;
    QTest::newRow("physical only") << QVariant(1.0) << false;
    QTest::newRow("one named") << QVariant(2) << true;
    QTest::newRow("one named, from the store") << QVariant(2.0) << true;
}

void TestSettingDialog::interfaceNameEditableWhereItCounts()
{
    QFETCH(QVariant, choice);
    QFETCH(bool, editable);
    // A stored name shows whatever the choice; it is editable only where it
    // is what counts, and comes back as it was.
    Settings map { { QStringLiteral("netInterfaceLineEdit"), QStringLiteral("tun0") } };
    if (choice.isValid())
        map.insert(QStringLiteral("netInterfaceComboBox"), choice);
    pluginSettingDialog dialog(&map, nullptr);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("netInterfaceLineEdit"));
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("netInterfaceComboBox"));
    QVERIFY(name && box);
    QCOMPARE(name->text(), QStringLiteral("tun0"));
    QCOMPARE(name->isEnabled(), editable);
    // Moves the choice to the other side, from 2 to 0 or from 0 or 1 to 2, while the dialog is
    // open, so the field must follow the box and not just its initial value.
    box->setCurrentIndex(editable ? 0 : 2);
    QCOMPARE(name->isEnabled(), !editable);
    dialog.getDisplayContentSetting(&map);
    // Read back after the change, so in some rows the field is disabled by now; its text must be
    // stored all the same.
    QCOMPARE(map.value(QStringLiteral("netInterfaceLineEdit")), QVariant(QStringLiteral("tun0")));
}

// Alpha is varied on purpose: 100, fully opaque and 0. A colour with alpha 0 is still a valid
// choice and must not be taken for a cancelled dialog. The cancelled rows carry a colour too, so
// that it could be noticed if it got through.
void TestSettingDialog::colourDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<bool>("accept");
    QTest::newRow("upload, translucent")
        << QStringLiteral("netUpColorPushButton") << QColor(10, 20, 30, 100) << true;
    QTest::newRow("memory border, opaque")
        << QStringLiteral("memBorderColorPushButton") << QColor(200, 0, 50) << true;
    QTest::newRow("network background, clear")
        << QStringLiteral("netBackgroundColorPushButton") << QColor(0, 0, 255, 0) << true;
    QTest::newRow("CPU work, cancelled")
        << QStringLiteral("cpuWorkColorPushButton") << QColor(1, 1, 1) << false;
    QTest::newRow("memory used, cancelled")
        << QStringLiteral("memUsedColorPushButton") << QColor(9, 9, 9) << false;
}

// Opens the picker through one button, chooses a colour, closes it either way, and follows the
// result from the preview to the map.
void TestSettingDialog::colourDialog()
{
    QFETCH(QString, button);
    QFETCH(QColor, chosen);
    QFETCH(bool, accept);

    Settings map = defaults();
    pluginSettingDialog dialog(&map, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString previewName = button;
    // A button and its preview share the first part of their names: netUpColorPushButton becomes
    // netUpWidget, which is also the key of the setting.
    previewName.replace(QLatin1String("ColorPushButton"), QLatin1String("Widget"));
    const QColor original = map.value(previewName).value<QColor>();

    // The picker opens without an event loop of its own: the click comes back
    // with it open.
    dialog.findChild<QPushButton *>(button)->click();
    const QList<QColorDialog *> pickers = dialog.findChildren<QColorDialog *>();
    QCOMPARE(pickers.size(), 1);
    // Turns null when the picker is deleted, which is how the test can see further down that it is
    // gone.
    QPointer<QColorDialog> colours = pickers.first();
    QVERIFY(colours->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(colours.data()));
    QCOMPARE(colours->currentColor(), original);
    QCOMPARE(colours->windowTitle(), QStringLiteral("颜色对话框"));
    QCOMPARE(colours->accessibleName(), QStringLiteral("颜色对话框"));
    QVERIFY(colours->testOption(QColorDialog::ShowAlphaChannel));
    QCOMPARE(colours->windowModality(), Qt::ApplicationModal);
    QCOMPARE(colours->parentWidget(), &dialog);
    // Nothing changes before the picker is closed.
    colours->setCurrentColor(chosen);
    // The preview still has the old colour although the picker already shows the new one, so the
    // user can try colours without changing the form.
    QCOMPARE(dialog.findChild<QWidget *>(previewName)->palette().color(QPalette::Window), original);
    if (accept)
        colours->accept();
    else
        colours->reject();
    // A closed picker does not pile up under the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deferred deletion waits for an event loop, which the test does not return to here. Sending
    // those events by hand carries it out; without that the pointer would still be set.
    QVERIFY(colours.isNull());

    const QColor expected = accept ? chosen : original;
    QCOMPARE(shownValue(dialog.findChild<QWidget *>(previewName)), QVariant(expected));
    // Only the button's own preview changed, and only in the widgets.
    QCOMPARE(map, defaults());
    // Up to here the map must equal the defaults, as accepting a colour changes just the preview.
    // This call is what carries the colour over.
    dialog.getDisplayContentSetting(&map);
    for (const QString &name : previewNames) {
        const QColor value = map.value(name).value<QColor>();
        // A preview comes back as a QColor rather than as text, also when nobody touched it.
        QCOMPARE(map.value(name).userType(), int(QMetaType::QColor));
        if (name == previewName)
            QCOMPARE(value, expected);
        else
            QCOMPARE(value, defaults().value(name).value<QColor>());
    }
    QCOMPARE(map.value(previewName).value<QColor>().alpha(), expected.alpha());
}

// The test drives real widgets, so it needs the QApplication this macro creates when Qt Widgets is
// in use. The class with Q_OBJECT is defined in a source file, so its generated code is included
// after it.
QTEST_MAIN(TestSettingDialog)
#include "tst_settingdialog.moc"
