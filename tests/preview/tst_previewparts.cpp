// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The preview host's parts that need no plug-in: reading the context-menu
// description, the command line and the settings it may set, finding a
// display, where the strip and the tooltip go, and the dock's own store.
#include "displaycheck.h"
#include "dockstrip.h"
#include "menudescription.h"
#include "nimbetplugin.h"
#include "pluginsettings.h"
#include "pluginstore.h"
#include "previewoptions.h"
#include "proctrace.h"
#include "tooltippopup.h"
#include "tracerecorder.h"

#include <QActionGroup>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Dtk::Gui::DGuiApplicationHelper;

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data first
// fills the table that its partner then reads row by row with QFETCH. The class has no data
// members, so no test depends on another having run before it. The table-driven tests mostly pass
// one row to a function of the preview and compare the result with the row's expected columns. The
// store and trace tests work on real files, each in temporary folders of its own, and build a
// second store on the same file to play a later run. Inside those tests the order of steps
// matters, because each step starts from the files the previous one left.
class TestPreviewParts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table by name at run time, so a test and its _data slot have to be renamed
    // together, and each QFETCH has to repeat its column's name and type exactly.
    void menuFromJson_data();
    void menuFromJson();
    void menuActions_data();
    void menuActions();

    void options_data();
    void options();
    void outcomes_data();
    void outcomes();
    void badOptions_data();
    void badOptions();
    void defaultPlugin();
    void manualCoversEveryOption();

    void settingsFromText_data();
    void settingsFromText();
    void settingsAreThePluginsOwn();

    void displayCheck_data();
    void displayCheck();

    void stripPlacement_data();
    void stripPlacement();
    void nearestEdge_data();
    void nearestEdge();
    void tooltipPlacement_data();
    void tooltipPlacement();

    void storeAcrossInstances();
    void storeKeepsPluginsApart();
    void storeWritesOnlyChanges();
    void storeCarriesOverEarlierIniStore_data();
    void storeCarriesOverEarlierIniStore();
    void storeLeavesDamagedDocumentAlone_data();
    void storeLeavesDamagedDocumentAlone();
    void storeReportsWriteFailureOnce();

    void traceOptions_data();
    void traceOptions();
    void traceSnapshotsByNumber();
    void traceSpacing_data();
    void traceSpacing();
    void traceCopiesByteForByte_data();
    void traceCopiesByteForByte();
    void traceCopyReadsAllBeforeWriting();
};

namespace {

// One entry as "id|text|active|checked".
QStringList describe(const MenuDescription &menu)
{
    // One string for each entry lets a single QCOMPARE cover id, text and both flags, and print
    // the first entry that differs. The two-string arg fills %1 and %2 in one pass, so a marker in
    // an id is not filled with the text.
    QStringList entries;
    for (const MenuDescription::Entry &entry : menu.entries)
        entries << QStringLiteral("%1|%2|%3|%4")
                       .arg(entry.id, entry.text)
                       .arg(entry.active ? 1 : 0)
                       .arg(entry.checked ? 1 : 0);
    return entries;
}

} // namespace

// The rows fall into three groups: complete menus, menus with fields or entries missing, and texts
// that hold no menu at all. For the last group the expected result is an empty description with
// both flags false, not an error.
void TestPreviewParts::menuFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("singleCheck");
    // Expected entries in the form describe gives them, in the order of the items array.
    QTest::addColumn<QStringList>("entries");

    // The indented form QJsonDocument writes by default, as the plug-in sends it.
    QTest::newRow("plug-in's menu") << QStringLiteral(
        "{\n    \"checkableMenu\": false,\n    \"items\": [\n"
        "        {\"isActive\": true, \"itemId\": \"refresh\", \"itemText\": \"刷新\"},\n"
        "        {\"isActive\": true, \"itemId\": \"open\", \"itemText\": \"打开系统监视器\"},\n"
        "        {\"isActive\": true, \"itemId\": \"setting\", \"itemText\": \"设置\"},\n"
        "        {\"isActive\": true, \"itemId\": \"about\", \"itemText\": \"关于\"}\n"
        "    ],\n    \"singleCheck\": false\n}\n")
                                    << false << false
                                    << QStringList { QStringLiteral("refresh|刷新|1|0"),
                                                     QStringLiteral("open|打开系统监视器|1|0"),
                                                     QStringLiteral("setting|设置|1|0"),
                                                     QStringLiteral("about|关于|1|0") };
    // The second entry has no isActive and is still expected as b|B|1|0: a missing isActive counts
    // as true, while a missing checked counts as false.
    QTest::newRow("inactive entry")
        << QStringLiteral("{\"items\":[{\"itemId\":\"a\",\"itemText\":\"A\",\"isActive\":false},"
                          "{\"itemId\":\"b\",\"itemText\":\"B\"}]}")
        << false << false << QStringList { QStringLiteral("a|A|0|0"), QStringLiteral("b|B|1|0") };
    QTest::newRow("checkable, single check")
        << QStringLiteral(
               "{\"checkableMenu\":true,\"singleCheck\":true,\"items\":["
               "{\"itemId\":\"x\",\"itemText\":\"X\",\"isActive\":true,\"checked\":true},"
               "{\"itemId\":\"y\",\"itemText\":\"Y\",\"isActive\":true}]}")
        << true << true << QStringList { QStringLiteral("x|X|1|1"), QStringLiteral("y|Y|1|0") };
    // Five items go in and one comes out: an object without itemId, one with an empty itemId, a
    // string and a number are skipped, and the entry after them is still read.
    QTest::newRow("entries without an id are left out")
        << QStringLiteral(
               "{\"items\":[{\"itemText\":\"no id\"},{\"itemId\":\"\",\"itemText\":\"empty\"},"
               "\"text\",3,{\"itemId\":\"kept\",\"itemText\":\"Kept\"}]}")
        << false << false << QStringList { QStringLiteral("kept|Kept|1|0") };
    QTest::newRow("empty text") << QString() << false << false << QStringList();
    // The text stops before the closing brackets. Although one entry is complete in it, nothing of
    // a text that does not parse is used.
    QTest::newRow("broken JSON") << QStringLiteral("{\"items\":[{\"itemId\":\"a\"}") << false
                                 << false << QStringList();
    // This is valid JSON, but its root is an array, so there is no object to look up items in.
    QTest::newRow("array") << QStringLiteral("[{\"itemId\":\"a\"}]") << false << false
                           << QStringList();
    // The object under items carries an itemId, yet it must not be taken for an entry itself.
    QTest::newRow("items not an array")
        << QStringLiteral("{\"items\":{\"itemId\":\"a\"}}") << false << false << QStringList();
}

// Reads one text and checks the entries first, then the flags, so that a failure shows first which
// entry is wrong.
void TestPreviewParts::menuFromJson()
{
    QFETCH(QString, json);
    QFETCH(bool, checkable);
    QFETCH(bool, singleCheck);
    QFETCH(QStringList, entries);

    const MenuDescription menu = MenuDescription::fromJson(json);
    QCOMPARE(describe(menu), entries);
    // isEmpty has to follow the entries that were kept, so a text whose items were all dropped
    // would count as empty too.
    QCOMPARE(menu.isEmpty(), entries.isEmpty());
    QCOMPARE(menu.checkable, checkable);
    QCOMPARE(menu.singleCheck, singleCheck);
}

// Three kinds of menu for the same three entries; menuActions derives its expected checks from the
// two flags.
void TestPreviewParts::menuActions_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("singleCheck");

    QTest::newRow("plain") << false << false;
    QTest::newRow("checkable") << true << false;
    QTest::newRow("single check") << true << true;
}

void TestPreviewParts::menuActions()
{
    QFETCH(bool, checkable);
    QFETCH(bool, singleCheck);

    MenuDescription description;
    description.checkable = checkable;
    description.singleCheck = singleCheck;
    // The fields are id, text, active and checked, in this order. The last two are both bools, so
    // swapping them would still compile. The first entry starts checked and the third inactive, so
    // both flags are seen set and unset.
    description.entries = { { QStringLiteral("one"), QStringLiteral("One"), true, true },
                            { QStringLiteral("two"), QStringLiteral("Two"), true, false },
                            { QStringLiteral("off"), QStringLiteral("Off"), false, false } };
    // The caller owns the menu through the unique_ptr. It stays in scope to the end of the test
    // because the actions below are used as bare pointers.
    const std::unique_ptr<QMenu> menu = description.createMenu();
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    // The actions must keep the order of the entries, since index is used for both lists.
    for (int index = 0; index < 3; ++index) {
        QCOMPARE(actions[index]->text(), description.entries[index].text);
        // The id travels in the action's data, which lets a handler tell from the chosen action
        // alone which entry it stands for.
        QCOMPARE(actions[index]->data().toString(), description.entries[index].id);
        QCOMPARE(actions[index]->isEnabled(), description.entries[index].active);
        QCOMPARE(actions[index]->isCheckable(), checkable);
    }
    // The first entry is marked checked in the description, but a plain menu is expected to show
    // no check for it.
    QCOMPARE(actions[0]->isChecked(), checkable);

    // Choosing the second entry: in a single-check menu it takes the check
    // from the first.
    actions[1]->trigger();
    QCOMPARE(actions[1]->isChecked(), checkable);
    // After the second entry is chosen, the plain menu has no checks, the checkable one has both
    // entries checked, and the single-check one has only the second checked.
    QCOMPARE(actions[0]->isChecked(), checkable && !singleCheck);
}

// Each row gives the arguments without the program name and the whole set of options expected from
// them, so a row also pins down what its arguments must leave at the default.
void TestPreviewParts::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Position and theme are carried as ints, which QCOMPARE prints as numbers when they differ;
    // the test casts the parsed enums the same way.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QVariantMap>("presets");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("tooltip");

    // The defaults: bottom edge, size 40, UnknownType as the theme, no presets. Ticks are 0 here
    // because the default of three applies to screenshots alone.
    QTest::newRow("nothing") << QStringList() << int(Dock::Bottom) << 40
                             << int(DGuiApplicationHelper::UnknownType) << QVariantMap() << 0 << 0
                             << false;
    // Each value in the kind the settings dialog stores: a check box as a
    // bool, a number as an int, a colour as a QColor.
    QTest::newRow("strip and presets")
        << QStringList { QStringLiteral("--position"), QStringLiteral("left"),
                         QStringLiteral("--size"),     QStringLiteral("56"),
                         QStringLiteral("--theme"),    QStringLiteral("dark"),
                         QStringLiteral("--set"),      QStringLiteral("chartModeCheckBox=1"),
                         QStringLiteral("--set"),      QStringLiteral("memChartCheckBox=false"),
                         QStringLiteral("--set"),      QStringLiteral("memDiyWordLineEdit=M=E"),
                         QStringLiteral("--set"),      QStringLiteral("cpuDiyWordLineEdit="),
                         QStringLiteral("--set"),      QStringLiteral("fontSizeSpinBox=12"),
                         QStringLiteral("--set"),      QStringLiteral("fontSizeSpinBox=14"),
                         QStringLiteral("--set"),      QStringLiteral("memUsedWidget=#80FF0000") }
        << int(Dock::Left) << 56 << int(DGuiApplicationHelper::DarkType)
        << QVariantMap { { QStringLiteral("chartModeCheckBox"), true },
                         { QStringLiteral("memChartCheckBox"), false },
                         { QStringLiteral("memDiyWordLineEdit"), QStringLiteral("M=E") },
                         { QStringLiteral("cpuDiyWordLineEdit"), QString() },
                         { QStringLiteral("fontSizeSpinBox"), 14 }, // the last one given
                         { QStringLiteral("memUsedWidget"), QColor(255, 0, 0, 128) } }
        << 0 << 0 << false;
    QTest::newRow("screenshot waits three ticks by default")
        << QStringList { QStringLiteral("--screenshot"), QStringLiteral("a.png") }
        << int(Dock::Bottom) << 40 << int(DGuiApplicationHelper::UnknownType) << QVariantMap() << 3
        << 0 << false;
    // A delay without ticks switches the default of three ticks off: the result is 0 ticks and 250
    // ms. The row also uses the spelling with an equals sign, where the row before it gives the
    // value as an argument of its own.
    QTest::newRow("screenshot after a delay only")
        << QStringList { QStringLiteral("--screenshot=a.png"), QStringLiteral("--delay=250"),
                         QStringLiteral("--theme=light"), QStringLiteral("--position=top") }
        << int(Dock::Top) << 40 << int(DGuiApplicationHelper::LightType) << QVariantMap() << 0
        << 250 << false;
    // When ticks and delay are both given, both are kept, and --with-tooltip is accepted because
    // --screenshot is there.
    QTest::newRow("screenshot with ticks, delay and tooltip")
        << QStringList { QStringLiteral("--screenshot"),   QStringLiteral("a.png"),
                         QStringLiteral("--ticks"),        QStringLiteral("5"),
                         QStringLiteral("--delay"),        QStringLiteral("10"),
                         QStringLiteral("--with-tooltip"), QStringLiteral("--position"),
                         QStringLiteral("right") }
        << int(Dock::Right) << 40 << int(DGuiApplicationHelper::UnknownType) << QVariantMap() << 5
        << 10 << true;
    // 16 and 256 are the ends of the range and belong to it; badOptions tries 8 and 257 as values
    // outside it.
    QTest::newRow("thinnest strip")
        << QStringList { QStringLiteral("--size=16") } << int(Dock::Bottom) << 16
        << int(DGuiApplicationHelper::UnknownType) << QVariantMap() << 0 << 0 << false;
    QTest::newRow("thickest strip")
        << QStringList { QStringLiteral("--size"), QStringLiteral("256") } << int(Dock::Bottom)
        << 256 << int(DGuiApplicationHelper::UnknownType) << QVariantMap() << 0 << 0 << false;
    // Qt's own options are left to Qt, in any of its spellings.
    QTest::newRow("among Qt's options")
        << QStringList { QStringLiteral("-platform"),     QStringLiteral("offscreen"),
                         QStringLiteral("-style=fusion"), QStringLiteral("-reverse"),
                         QStringLiteral("--display"),     QStringLiteral(":3"),
                         QStringLiteral("--size"),        QStringLiteral("30") }
        << int(Dock::Bottom) << 30 << int(DGuiApplicationHelper::UnknownType) << QVariantMap() << 0
        << 0 << false;
}

// Parses one row and compares each option with its column; the result has to be Run before the
// fields are looked at.
void TestPreviewParts::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(int, theme);
    QFETCH(QVariantMap, presets);
    QFETCH(int, ticks);
    QFETCH(int, delay);
    QFETCH(bool, tooltip);

    PreviewOptions options;
    QString message;
    // parse takes a list whose first element is the program name, as QCoreApplication::arguments()
    // returns it. The rows leave the name out, so it is put in front here.
    QCOMPARE(PreviewOptions::parse(QStringList { QStringLiteral("nimbet-preview") } + arguments,
                                   &options, &message),
             PreviewOptions::Outcome::Run);
    QCOMPARE(int(options.position), position);
    QCOMPARE(options.dockSize, size);
    QCOMPARE(int(options.theme), theme);
    // Comparing the keys first catches a preset too many, which the loop below would miss because
    // it visits the expected keys. Both maps are sorted by key, so the order on the command line
    // does not matter here.
    QCOMPARE(options.presets.keys(), presets.keys());
    // Two rules show in the values. The key ends at the first equals sign, so
    // memDiyWordLineEdit=M=E stores the text M=E. A colour of eight digits starts with its alpha,
    // so #80FF0000 becomes QColor(255, 0, 0, 128), as 0x80 is 128.
    for (auto it = presets.cbegin(); it != presets.cend(); ++it) {
        const QVariant value = options.presets.value(it.key());
        // The type is checked on its own because comparing two QVariants in Qt 5 converts between
        // types: a bool true would pass as equal to the int 1, and the settings need the right
        // kind.
        QCOMPARE(value.userType(), it.value().userType());
        QVERIFY2(value == it.value(), qPrintable(it.key()));
    }
    QCOMPARE(options.ticks, ticks);
    QCOMPARE(options.delayMs, delay);
    QCOMPARE(options.withTooltip, tooltip);
    // The expectation looks for the exact argument -platform, the one spelling this table uses. A
    // row with --platform or -platform=name would need a column of its own for platformGiven.
    QCOMPARE(options.platformGiven, arguments.contains(QStringLiteral("-platform")));
}

// Arguments that end the program early. qtOptions says whether the help text should also list Qt's
// own options, which --help-all alone asks for.
void TestPreviewParts::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("qtOptions");

    const int help = int(PreviewOptions::Outcome::Help);
    const int version = int(PreviewOptions::Outcome::Version);
    QTest::newRow("-h") << QStringList { QStringLiteral("-h") } << help << false;
    QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << help << false;
    QTest::newRow("-help") << QStringList { QStringLiteral("-help") } << help << false;
    QTest::newRow("--help-all") << QStringList { QStringLiteral("--help-all") } << help << true;
    // For the version rows qtOptions has no effect, since the test returns before it reads the
    // column.
    QTest::newRow("-v") << QStringList { QStringLiteral("-v") } << version << false;
    QTest::newRow("--version") << QStringList { QStringLiteral("--version") } << version << false;
    // Help wins over a mistake after it, as Qt's own parser has it.
    QTest::newRow("help beside a bad position")
        << QStringList { QStringLiteral("--position"), QStringLiteral("middle"),
                         QStringLiteral("--help") }
        << help << false;
}

// Follows parse as the program would: for Version the message is the text to print, for Help the
// text comes from helpText with the flag that parse has set.
void TestPreviewParts::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, outcome);
    QFETCH(bool, qtOptions);

    PreviewOptions options;
    QString message;
    QCOMPARE(int(PreviewOptions::parse(QStringList { QStringLiteral("nimbet-preview") } + arguments,
                                       &options, &message)),
             outcome);
    if (outcome == int(PreviewOptions::Outcome::Version)) {
        // The version is joined to the name by the compiler as adjacent string literals, so
        // NIMBET_VERSION has to be defined as a quoted string.
        QCOMPARE(message, QStringLiteral("nimbet-preview " NIMBET_VERSION));
        return;
    }
    QCOMPARE(options.helpWithQtOptions, qtOptions);
    const QString text = PreviewOptions::helpText(options.helpWithQtOptions);
    // These must be in the short and in the long help. The entry with -v also pins the form that
    // manualCoversEveryOption searches for: short name, comma, long name.
    for (const char *option : { "--help-all", "-v, --version", "--plugin", "--set", "--store" })
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // Comparing with qtOptions checks both directions: Qt's options are there for --help-all and
    // absent from the plain help.
    QCOMPARE(text.contains(QLatin1String("--platform <name>")), qtOptions);
    QCOMPARE(text.contains(QLatin1String("--display <display>")), qtOptions);
}

// Command lines that parse must refuse. Where a row gives a whole sentence the wording is fixed;
// elsewhere the complaint is just the part that tells the user which option or value was wrong.
void TestPreviewParts::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("unknown position")
        << QStringList { QStringLiteral("--position"), QStringLiteral("middle") }
        << QStringLiteral("middle");
    // The names of the edges are case-sensitive: left is accepted and Left is not.
    QTest::newRow("position in capitals")
        << QStringList { QStringLiteral("--position"), QStringLiteral("Left") }
        << QStringLiteral("Left");
    QTest::newRow("size too small") << QStringList { QStringLiteral("--size"), QStringLiteral("8") }
                                    << QStringLiteral("--size");
    QTest::newRow("size too large")
        << QStringList { QStringLiteral("--size"), QStringLiteral("257") }
        << QStringLiteral("--size takes a whole number from 16 to 256, not \"257\"");
    // The second character is a capital letter O, not a zero, so the value must be refused as a
    // whole rather than read as 4.
    QTest::newRow("size not a number")
        << QStringList { QStringLiteral("--size"), QStringLiteral("4O") } << QStringLiteral("4O");
    QTest::newRow("unknown theme")
        << QStringList { QStringLiteral("--theme"), QStringLiteral("blue") }
        << QStringLiteral("blue");
    QTest::newRow("preset without value")
        << QStringList { QStringLiteral("--set"), QStringLiteral("novalue") }
        << QStringLiteral("novalue");
    // The equals sign is there, but the key before it is empty.
    QTest::newRow("preset without key")
        << QStringList { QStringLiteral("--set"), QStringLiteral("=1") } << QStringLiteral("=1");
    // Ticks mean something for a screenshot only, so giving them alone is an error instead of
    // being silently ignored.
    QTest::newRow("ticks without screenshot")
        << QStringList { QStringLiteral("--ticks"), QStringLiteral("2") }
        << QStringLiteral("--ticks");
    QTest::newRow("tooltip without screenshot")
        << QStringList { QStringLiteral("--with-tooltip") } << QStringLiteral("--with-tooltip");
    // Although it begins with a dash, -5 is taken as the value of --delay, and the complaint names
    // that option.
    QTest::newRow("negative delay")
        << QStringList { QStringLiteral("--screenshot"), QStringLiteral("a.png"),
                         QStringLiteral("--delay"), QStringLiteral("-5") }
        << QStringLiteral("--delay");
    // An option given with an empty name is an error; it is not treated as if the option were
    // absent, which would open the preview instead.
    QTest::newRow("empty screenshot name")
        << QStringList { QStringLiteral("--screenshot=") } << QStringLiteral("--screenshot");
    QTest::newRow("stray argument")
        << QStringList { QStringLiteral("libnimbet.so") } << QStringLiteral("libnimbet.so");
    // The complaint is matched without the dashes, so the row does not depend on how the message
    // spells them.
    QTest::newRow("unknown option")
        << QStringList { QStringLiteral("--colour") } << QStringLiteral("colour");
    QTest::newRow("seconds without record")
        << QStringList { QStringLiteral("--seconds"), QStringLiteral("5") }
        << QStringLiteral("--seconds");
    // Zero is refused as a value, although recordSeconds is 0 when --seconds is absent. There it
    // means recording until the preview is closed, as traceOptions shows.
    QTest::newRow("no seconds") << QStringList { QStringLiteral("--record"), QStringLiteral("t"),
                                                 QStringLiteral("--seconds"), QStringLiteral("0") }
                                << QStringLiteral("--seconds");
    // Recording excludes replaying and, in the next row, taking a screenshot. Replaying into a
    // screenshot is allowed and is covered by traceOptions.
    QTest::newRow("record and replay")
        << QStringList { QStringLiteral("--record"), QStringLiteral("t"),
                         QStringLiteral("--replay"), QStringLiteral("u") }
        << QStringLiteral("--record");
    QTest::newRow("record and screenshot")
        << QStringList { QStringLiteral("--record=t"), QStringLiteral("--screenshot=a.png") }
        << QStringLiteral("--record");
    QTest::newRow("replay without folder")
        << QStringList { QStringLiteral("--replay=") } << QStringLiteral("--replay");

    // --set names one of the plug-in's settings, with a value of its kind.
    const auto set = [](const QString &preset) {
        return QStringList { QStringLiteral("--set"), preset };
    };
    // The message goes on to list the settings. The comma after the first key shows that more
    // follow, and chartModeCheckBox comes first.
    QTest::newRow("no such setting")
        << set(QStringLiteral("nosuchkey=1"))
        << QStringLiteral("no setting \"nosuchkey\"; its settings are chartModeCheckBox, ");
    // The key differs from a real one in capitals alone, which is not enough to be accepted but is
    // enough for a suggestion.
    QTest::newRow("setting mistyped") << set(QStringLiteral("updateintervalspinbox=300"))
                                      << QStringLiteral("did you mean updateIntervalSpinBox?");
    QTest::newRow("setting of a stand-in plug-in")
        << set(QStringLiteral("itemWidth=24")) << QStringLiteral("no setting \"itemWidth\"");
    QTest::newRow("interval not a number")
        << set(QStringLiteral("updateIntervalSpinBox=abc"))
        << QStringLiteral("updateIntervalSpinBox takes a whole number from 200 to 10000, not "
                          "\"abc\"");
    // One below the lowest value, 200. The number reads well, so it is the range that refuses it.
    QTest::newRow("interval below the dialog's range")
        << set(QStringLiteral("updateIntervalSpinBox=199")) << QStringLiteral("200 to 10000");
    // The value of a combo box is the index of an entry. With three entries the indexes run from 0
    // to 2, so 3 is the first one past the end.
    QTest::newRow("combo box past its entries")
        << set(QStringLiteral("displayContentComboBox=3")) << QStringLiteral("from 0 to 2");
    QTest::newRow("check box as a word")
        << set(QStringLiteral("chartModeCheckBox=yes"))
        << QStringLiteral("chartModeCheckBox takes 0, 1, true or false, not \"yes\"");
    // A check box does not count any number other than zero as true; 2 is refused like a word.
    QTest::newRow("check box as 2")
        << set(QStringLiteral("memChartCheckBox=2")) << QStringLiteral("0, 1, true or false");
    // QColor itself would understand the name red, so the check of the form has to come before any
    // conversion.
    QTest::newRow("colour by name")
        << set(QStringLiteral("memUsedWidget=red"))
        << QStringLiteral("memUsedWidget takes a colour as #rrggbb or #aarrggbb");
    QTest::newRow("colour of five digits")
        << set(QStringLiteral("memUsedWidget=#12345")) << QStringLiteral("#aarrggbb");
    QTest::newRow("colour of seven digits")
        << set(QStringLiteral("memUsedWidget=#1234567")) << QStringLiteral("#aarrggbb");
    // Nine digits need the check of the length most: QColor reads #RRRGGGBBB as a colour with
    // twelve bits for each channel and would not refuse it.
    QTest::newRow("colour of nine digits")
        << set(QStringLiteral("memUsedWidget=#123456789")) << QStringLiteral("#aarrggbb");
    // One character more than the limit of 50, built with QString's fill constructor and joined to
    // the key.
    QTest::newRow("caption too long")
        << set(QStringLiteral("cpuDiyWordLineEdit=") + QString(51, QLatin1Char('x')))
        << QStringLiteral("a text of at most 50 characters");
}

// Requires the Error outcome and a message that contains the complaint; on a mismatch the whole
// message is printed.
void TestPreviewParts::badOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    PreviewOptions options;
    QString message;
    QCOMPARE(PreviewOptions::parse(QStringList { QStringLiteral("nimbet-preview") } + arguments,
                                   &options, &message),
             PreviewOptions::Outcome::Error);
    QVERIFY2(message.contains(complaint), qPrintable(message));
}

// Builds up the places where the plug-in is looked for, from the last choice to the first. No file
// is removed in between, so each step shows that the new place wins over those already filled, and
// the steps cannot be reordered.
void TestPreviewParts::defaultPlugin()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString fileName = QStringLiteral(NIMBET_PLUGIN_FILE_NAME);
    const QString dockFolder = QStringLiteral("/usr/lib/dde-dock/plugins/") + fileName;

    // Nothing beside the program: the dock's folder, found or not.
    QCOMPARE(PreviewOptions::defaultPluginCandidates(bin).last(), dockFolder);
    // The path is returned even though no file is there, so the caller gets a name it can report
    // instead of an empty text. The check runs only where that folder does not hold the plug-in.
    if (!QFile::exists(dockFolder))
        QCOMPARE(PreviewOptions::defaultPluginPath(bin), dockFolder);

    // Installed with the program under the same prefix.
    const QString installed
        = QDir::cleanPath(bin + QStringLiteral("/" NIMBET_PLUGIN_DIR_FROM_BIN "/") + fileName);
    // This has to hold before the next line creates folders. The path is built from a folder
    // relative to bin that the build sets, and if that led out of the prefix, the test would write
    // outside its temporary directory.
    QVERIFY(installed.startsWith(prefix.path()));
    QVERIFY(QDir().mkpath(QFileInfo(installed).absolutePath()));
    // Opening for writing creates an empty file, and the temporary QFile closes it at once. That
    // is enough here because the path is chosen by whether the file exists; nothing is loaded.
    QFile(installed).open(QIODevice::WriteOnly);
    QCOMPARE(PreviewOptions::defaultPluginPath(bin), installed);

    // Built beside it in a build tree wins over an installed one.
    const QString built = prefix.filePath(QStringLiteral("plugins/") + fileName);
    QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("plugins"))));
    QFile(built).open(QIODevice::WriteOnly);
    // Both files exist now, so the result depends on the order of the candidates alone.
    QCOMPARE(PreviewOptions::defaultPluginPath(bin), built);
}

// Takes the names of the options from the program's own help text and the keys from
// PluginSettings, then looks for each in the manual page. A new option or setting therefore makes
// this test fail until the page describes it.
void TestPreviewParts::manualCoversEveryOption()
{
    QFile manual(QStringLiteral(FIXTURE_DIR "/../../preview/nimbet-preview.1"));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
    // As man shows it: troff's escaped hyphens as plain ones.
    const QString text
        = QString::fromUtf8(manual.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Matches a line of the help that begins with exactly two spaces, then perhaps a short option,
    // then the long one, which is captured: "  -v, --version" gives --version. Lines indented
    // further do not match. MultilineOption lets ^ match at the start of each line and not just at
    // the start of the text.
    const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                    QRegularExpression::MultilineOption);
    QStringList options;
    // The short help is used, so the manual need not describe Qt's own options.
    QRegularExpressionMatchIterator matches = option.globalMatch(PreviewOptions::helpText(false));
    while (matches.hasNext())
        options << matches.next().captured(1);
    // A lower bound on the matches: if the layout of the help changed and the expression found
    // nothing, the loop below would pass without checking anything.
    QVERIFY2(options.size() >= 18, qPrintable(options.join(' ')));
    for (const QString &name : qAsConst(options))
        QVERIFY2(text.contains(name), qPrintable(name));
    for (const QString &key : PluginSettings::keys())
        QVERIFY2(text.contains(key), qPrintable(key));
}

// Covers fromText for each kind of setting, mostly in pairs on either side of a limit.
void TestPreviewParts::settingsFromText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: refused

    // A default-constructed QVariant is invalid, and the test takes that as the sign that the text
    // must be refused.
    const QVariant refused;
    QTest::newRow("spin box, lowest")
        << QStringLiteral("fontSizeSpinBox") << QStringLiteral("5") << QVariant(5);
    QTest::newRow("spin box, highest")
        << QStringLiteral("netUpTopSpinBox") << QStringLiteral("1024000") << QVariant(1024000);
    QTest::newRow("spin box, above")
        << QStringLiteral("fontSizeSpinBox") << QStringLiteral("21") << refused;
    QTest::newRow("spin box, below")
        << QStringLiteral("netBorderRoundSpinBox") << QStringLiteral("-1") << refused;
    // 1e3 would be 1000, well inside the range from 200 to 10000, so it is refused for its form.
    // The same goes for 500.5 in the next row.
    QTest::newRow("spin box, exponent")
        << QStringLiteral("updateIntervalSpinBox") << QStringLiteral("1e3") << refused;
    QTest::newRow("spin box, fraction")
        << QStringLiteral("updateIntervalSpinBox") << QStringLiteral("500.5") << refused;
    QTest::newRow("spin box, empty")
        << QStringLiteral("wordSpacingSpinBox") << QString() << refused;
    QTest::newRow("combo box") << QStringLiteral("fontColorComboBox") << QStringLiteral("2")
                               << QVariant(2);
    QTest::newRow("check box, 1") << QStringLiteral("netChartCheckBox") << QStringLiteral("1")
                                  << QVariant(true);
    QTest::newRow("check box, false")
        << QStringLiteral("chartModeCheckBox") << QStringLiteral("false") << QVariant(false);
    // The words are case-sensitive too: true and false are taken, True is not.
    QTest::newRow("check box, True")
        << QStringLiteral("chartModeCheckBox") << QStringLiteral("True") << refused;
    QTest::newRow("colour, #rrggbb") << QStringLiteral("cpuWorkWidget") << QStringLiteral("#10a0ff")
                                     << QVariant(QColor(0x10, 0xa0, 0xff));
    // The text has the alpha first and the QColor constructor has it last: #80102030 is red 0x10,
    // green 0x20, blue 0x30 and alpha 0x80.
    QTest::newRow("colour, #aarrggbb")
        << QStringLiteral("netBackgroundWidget") << QStringLiteral("#80102030")
        << QVariant(QColor(0x10, 0x20, 0x30, 0x80));
    // QColor would read #fff as white; the settings take the forms with six or eight digits and no
    // shorter one.
    QTest::newRow("colour, #rgb") << QStringLiteral("cpuWorkWidget") << QStringLiteral("#fff")
                                  << refused;
    QTest::newRow("colour, name") << QStringLiteral("cpuWorkWidget") << QStringLiteral("white")
                                  << refused;
    // The limit counts characters, not bytes: 50 of these take 150 bytes in UTF-8 and are still
    // accepted.
    QTest::newRow("text, 50 characters")
        << QStringLiteral("upNetspeedDiyWordLineEdit") << QString(50, QChar(0x25B4))
        << QVariant(QString(50, QChar(0x25B4)));
    QTest::newRow("text, 51 characters")
        << QStringLiteral("memDiyWordLineEdit") << QString(51, QLatin1Char('m')) << refused;
    // The kind of the setting decides the type, not the look of the text, so 1 stays a string
    // here, while a check box turns it into true.
    QTest::newRow("text that looks like a number")
        << QStringLiteral("cpuDiyWordLineEdit") << QStringLiteral("1") << QVariant(QString("1"));
    // The settings after the first 36: an interface's name is at most what
    // the kernel allows.
    QTest::newRow("interfaces, one named")
        << QStringLiteral("netInterfaceComboBox") << QStringLiteral("2") << QVariant(2);
    QTest::newRow("interfaces, beyond the list")
        << QStringLiteral("netInterfaceComboBox") << QStringLiteral("3") << refused;
    // Linux allows 16 bytes for an interface's name including the terminating zero, which leaves
    // 15 characters. This name has exactly 15, and the next row adds one.
    QTest::newRow("interface name, 15 characters")
        << QStringLiteral("netInterfaceLineEdit") << QStringLiteral("enp0s20f0u1u2c2")
        << QVariant(QStringLiteral("enp0s20f0u1u2c2"));
    QTest::newRow("interface name, 16 characters")
        << QStringLiteral("netInterfaceLineEdit") << QStringLiteral("enp0s20f0u1u2c23") << refused;
    QTest::newRow("scale, automatic")
        << QStringLiteral("netScaleComboBox") << QStringLiteral("1") << QVariant(1);
    QTest::newRow("scale, beyond the list")
        << QStringLiteral("netScaleComboBox") << QStringLiteral("2") << refused;
    // enable is stored for the plug-in as well, as the store tests show, but it is not one of the
    // settings that --set may name.
    QTest::newRow("no setting") << QStringLiteral("enable") << QStringLiteral("1") << refused;
}

void TestPreviewParts::settingsFromText()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QVariant, value);

    QVariant read;
    // One comparison covers both cases: accepted rows have a valid value, refused ones an invalid
    // one. For a refused row nothing is asserted about read.
    QCOMPARE(PluginSettings::fromText(key, text, &read), value.isValid());
    if (!value.isValid())
        return;
    // The type comes first for the same reason as in options: in Qt 5 comparing the values would
    // convert between them and let a 1 pass for true.
    QCOMPARE(read.userType(), value.userType());
    QCOMPARE(read, value);
}

// The preview's list of the plug-in's settings is its own: it has to name the
// same keys as the plug-in reads, each of the kind of its default, and take
// the default itself.
void TestPreviewParts::settingsAreThePluginsOwn()
{
    // Collects the keys in the plug-in's order for the comparison after the loop.
    QStringList pluginKeys;
    // settingItems is read as a static member, so the table can be walked without creating a
    // plug-in object.
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        pluginKeys << item.key;
        // kind has no value until kindOf succeeds. If it fails, QVERIFY2 returns from the test, so
        // the switch does not read it unset.
        PluginSettings::Kind kind;
        QVERIFY2(PluginSettings::kindOf(item.key, &kind), qPrintable(item.key));
        QString text;
        // The text is written the way a user would give it to --set. An int default fits two
        // kinds, because the plug-in's table holds the defaults of check boxes as whole numbers.
        switch (item.defaultValue.userType()) {
        case QMetaType::Int:
            QVERIFY2(kind == PluginSettings::Kind::Integer
                         || kind == PluginSettings::Kind::CheckBox,
                     qPrintable(item.key));
            text = QString::number(item.defaultValue.toInt());
            break;
        case QMetaType::QString:
            QVERIFY2(kind == PluginSettings::Kind::Text, qPrintable(item.key));
            text = item.defaultValue.toString();
            break;
        case QMetaType::QColor:
            QVERIFY2(kind == PluginSettings::Kind::Colour, qPrintable(item.key));
            // HexArgb writes #aarrggbb, which keeps the alpha; the default form of name() would
            // drop it, and a translucent default would then not compare equal.
            text = item.defaultValue.value<QColor>().name(QColor::HexArgb);
            break;
        // A default of another type stops the test here, so such a setting needs a case in this
        // switch as well as a kind in PluginSettings.
        default:
            QFAIL(qPrintable(QStringLiteral("%1 has a default of another kind").arg(item.key)));
        }
        QVariant value;
        QVERIFY2(PluginSettings::fromText(item.key, text, &value), qPrintable(item.key));
        // What the dialog would store for the default: a check box as a bool.
        const QVariant expected = kind == PluginSettings::Kind::CheckBox
            ? QVariant(item.defaultValue.toInt() != 0)
            : item.defaultValue;
        // For a check box with the default 1 the text is "1", fromText gives true, and the
        // expected value is true as well. The other kinds must come back as the default itself.
        QCOMPARE(value, expected);
    }
    // Compares the lists as wholes, so a key missing on either side fails, and so does a different
    // order.
    QCOMPARE(PluginSettings::keys(), pluginKeys);
    PluginSettings::Kind kind;
    QVERIFY(!PluginSettings::kindOf(QStringLiteral("enable"), &kind));
}

// Each row gives a command line and an environment, the platforms that Qt would try with them in
// order, and part of the message if no display can be reached.
void TestPreviewParts::displayCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QStringList>("platforms");
    QTest::addColumn<QString>("problem"); // empty: a display is there

    // The Wayland rows need a runtime folder, because a bare name in WAYLAND_DISPLAY is looked up
    // there.
    const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=") + QDir::tempPath();
    QTest::newRow("nothing set") << QStringList() << QStringList()
                                 << QStringList { QStringLiteral("xcb") }
                                 << QStringLiteral("DISPLAY is not set");
    // The row relies on a display number that no X server on the test machine uses, so that the
    // connection fails.
    QTest::newRow("X display nobody serves")
        << QStringList() << QStringList { QStringLiteral("DISPLAY=:4711") }
        << QStringList { QStringLiteral("xcb") }
        << QStringLiteral("cannot connect to the X display :4711");
    // The two numbers differ so that the message shows which one was tried: 4712 from the
    // argument, not 0 from the environment.
    QTest::newRow("-display wins over DISPLAY")
        << QStringList { QStringLiteral("-display"), QStringLiteral(":4712") }
        << QStringList { QStringLiteral("DISPLAY=:0") } << QStringList { QStringLiteral("xcb") }
        << QStringLiteral("cannot connect to the X display :4712");
    // The offscreen platform draws into memory, so having neither DISPLAY nor WAYLAND_DISPLAY is
    // no problem.
    QTest::newRow("offscreen") << QStringList()
                               << QStringList { QStringLiteral("QT_QPA_PLATFORM=offscreen") }
                               << QStringList { QStringLiteral("offscreen") } << QString();
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << QStringList { QStringLiteral("--platform=offscreen") }
        << QStringList { QStringLiteral("QT_QPA_PLATFORM=xcb") }
        << QStringList { QStringLiteral("offscreen") } << QString();
    // What follows the colon is an argument for the platform plug-in and is cut off, so xcb:nograb
    // is checked as xcb.
    QTest::newRow("platform with arguments")
        << QStringList() << QStringList { QStringLiteral("QT_QPA_PLATFORM=xcb:nograb") }
        << QStringList { QStringLiteral("xcb") } << QStringLiteral("DISPLAY is not set");
    // Wayland comes first and xcb second. Neither can be reached here, since DISPLAY is not set
    // either, and the message has to mention the Wayland display.
    QTest::newRow("Wayland session without a compositor")
        << QStringList()
        << QStringList { QStringLiteral("XDG_SESSION_TYPE=wayland"), runtime,
                         QStringLiteral("WAYLAND_DISPLAY=nimbet-no-compositor") }
        << QStringList { QStringLiteral("wayland"), QStringLiteral("xcb") }
        << QStringLiteral("there is no Wayland display at ");
    // XDG_CURRENT_DESKTOP is a list separated by colons, and GNOME is found although it is the
    // second name in it.
    QTest::newRow("Wayland session on GNOME: Qt 5 stays on X")
        << QStringList()
        << QStringList { QStringLiteral("XDG_SESSION_TYPE=wayland"),
                         QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME") }
        << QStringList { QStringLiteral("xcb") } << QStringLiteral("DISPLAY is not set");
    // One reachable platform is enough: DISPLAY is missing, but the Wayland socket is there. The
    // empty value of WAYLAND_DISPLAY is a marker that displayCheck replaces with a path of its
    // own.
    QTest::newRow("Wayland display, no X")
        << QStringList()
        << QStringList { QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"), runtime,
                         QStringLiteral("WAYLAND_DISPLAY=") + QString() }
        << QStringList { QStringLiteral("wayland"), QStringLiteral("xcb") } << QString();
}

void TestPreviewParts::displayCheck()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, platforms);
    QFETCH(QString, problem);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // A default-constructed QProcessEnvironment is empty, so nothing from the session that runs
    // the tests gets into the result.
    QProcessEnvironment env;
    for (const QString &entry : qAsConst(environment)) {
        // Takes everything from the first equals sign on, so a value that contains another one
        // stays whole.
        QString value = entry.section(QLatin1Char('='), 1);
        // A compositor's socket, made for the row that needs one.
        if (entry == QLatin1String("WAYLAND_DISPLAY=")) {
            // The path is absolute, so this row finds its socket without going through
            // XDG_RUNTIME_DIR. A plain file stands in for the socket; nothing listens on it, and
            // the row still expects no problem.
            value = runtime.filePath(QStringLiteral("wayland-test"));
            QFile socket(value);
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        env.insert(entry.section(QLatin1Char('='), 0, 0), value);
    }
    const QStringList all = QStringList { QStringLiteral("nimbet-preview") } + arguments;
    QCOMPARE(DisplayCheck::platforms(all, env), platforms);
    const QString found = DisplayCheck::problem(all, env);
    // An empty expectation must match exactly. Otherwise a part of the message is enough, as its
    // end can hold a path that varies.
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

// The expected places all belong to the available area that stripPlacement passes: left 100, top
// 50, 800 wide and 600 high.
void TestPreviewParts::stripPlacement_data()
{
    QTest::addColumn<Dock::Position>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");

    // A screen whose available area is offset, as with a panel on it.
    QTest::newRow("bottom") << Dock::Bottom << QSize(200, 40) << QRect(400, 610, 200, 40);
    QTest::newRow("top") << Dock::Top << QSize(200, 40) << QRect(400, 50, 200, 40);
    QTest::newRow("left") << Dock::Left << QSize(40, 100) << QRect(100, 300, 40, 100);
    QTest::newRow("right") << Dock::Right << QSize(40, 100) << QRect(860, 300, 40, 100);
}

void TestPreviewParts::stripPlacement()
{
    QFETCH(Dock::Position, position);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);

    // The strip is centred along its edge and touches it. At the bottom x is 100 + (800 - 200) / 2
    // = 400 and y is 50 + 600 - 40 = 610; at the right x is 100 + 800 - 40 = 860 and y is 50 +
    // (600 - 100) / 2 = 300. Forgetting the offset of the area would give other numbers on each
    // edge.
    QCOMPARE(DockStrip::placement(QRect(100, 50, 800, 600), position, size), expected);
}

void TestPreviewParts::nearestEdge_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Dock::Position>("edge");

    QTest::newRow("near the top") << QPoint(500, 60) << Dock::Top;
    QTest::newRow("near the bottom") << QPoint(500, 640) << Dock::Bottom;
    QTest::newRow("near the left") << QPoint(120, 300) << Dock::Left;
    // The right edge of the area lies at 900, which is 20 away, while the top is 50 away.
    QTest::newRow("near the right") << QPoint(880, 100) << Dock::Right;
    // Near a corner the smaller distance decides: 5 to the bottom edge at 650 against 30 to the
    // left edge at 100.
    QTest::newRow("bottom left corner, nearer the bottom") << QPoint(130, 645) << Dock::Bottom;
}

void TestPreviewParts::nearestEdge()
{
    QFETCH(QPoint, point);
    QFETCH(Dock::Position, edge);

    QCOMPARE(DockStrip::nearestEdge(QRect(100, 50, 800, 600), point), edge);
}

void TestPreviewParts::tooltipPlacement_data()
{
    QTest::addColumn<Dock::Position>("position");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("expected");

    // The gap comes from the class itself, so the expected places follow when it changes.
    const int gap = TooltipPopup::gap;
    const QSize tip(60, 30);
    // The tooltip is centred on the item and not on the strip: the middle of the item is 450 + 20
    // = 470, and half of the width of 60 before it is 440.
    QTest::newRow("above a bottom strip, centred on the item")
        << Dock::Bottom << QRect(400, 760, 200, 40) << QRect(450, 760, 40, 40)
        << QRect(QPoint(440, 760 - gap - tip.height()), tip);
    QTest::newRow("below a top strip")
        << Dock::Top << QRect(400, 0, 200, 40) << QRect(450, 0, 40, 40)
        << QRect(QPoint(440, 40 + gap), tip);
    // On an upright strip the centring is vertical: 350 + 10 - 15 = 345.
    QTest::newRow("right of a left strip")
        << Dock::Left << QRect(0, 300, 40, 200) << QRect(0, 350, 40, 20)
        << QRect(QPoint(40 + gap, 345), tip);
    QTest::newRow("left of a right strip")
        << Dock::Right << QRect(1240, 300, 40, 200) << QRect(1240, 350, 40, 20)
        << QRect(QPoint(1240 - gap - tip.width(), 345), tip);
    // The middle of the item is at 10, so centring would start the tooltip at -20; it is moved to
    // 0 instead.
    QTest::newRow("kept on screen at the left end")
        << Dock::Bottom << QRect(0, 760, 100, 40) << QRect(5, 760, 10, 40)
        << QRect(QPoint(0, 760 - gap - tip.height()), tip);
    // Centring would give 1270 - 30 = 1240 and end at 1300, past the screen's width of 1280, so it
    // starts at 1280 - 60 = 1220.
    QTest::newRow("kept on screen at the right end")
        << Dock::Top << QRect(1180, 0, 100, 40) << QRect(1265, 0, 10, 40)
        << QRect(QPoint(1280 - tip.width(), 40 + gap), tip);
    // The same along an upright strip: 795 - 15 = 780 would end below the screen, so the top is
    // moved up to 800 - 30 = 770.
    QTest::newRow("kept on screen at the bottom end")
        << Dock::Left << QRect(0, 700, 40, 100) << QRect(0, 790, 40, 10)
        << QRect(QPoint(40 + gap, 800 - tip.height()), tip);
}

void TestPreviewParts::tooltipPlacement()
{
    QFETCH(Dock::Position, position);
    QFETCH(QRect, strip);
    QFETCH(QRect, anchor);
    QFETCH(QRect, expected);

    // The size is taken from the expected rectangle, so placement is asked for the position alone.
    // The screen is 1280 by 800 in each row.
    const QRect placed
        = TooltipPopup::placement(anchor, strip, position, expected.size(), QRect(0, 0, 1280, 800));
    QCOMPARE(placed, expected);
    // Keeping the tooltip on screen must move it along the strip and never over it.
    QVERIFY(!placed.intersects(strip));
}

namespace {

// Gives an empty object when the file cannot be opened or holds no JSON object, so the comparisons
// in the tests fail on a missing key instead of needing a check here.
QJsonObject readJson(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The text for a file that cannot be opened differs from an empty result, so a vanished file is
// not mistaken for an emptied one.
QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True when the whole content was taken. The file is closed as the function returns, so a store
// opened afterwards sees the bytes.
bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

// Writes with one store and reads with another, looking at the JSON document in between, so both
// the format of the file and the way back are fixed.
void TestPreviewParts::storeAcrossInstances()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist yet, as on a first run.
    const QString file = dir.filePath(QStringLiteral("config/nimbet-preview/dock.json"));
    {
        PluginStore store(file);
        // A missing file is the normal state before the first save and must not be reported as an
        // error.
        QVERIFY(store.error().isEmpty());
        // As the settings dialog hands them over when OK is pressed.
        store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
        store.save(QStringLiteral("nimbet"), QStringLiteral("chartModeCheckBox"), true);
        store.save(QStringLiteral("nimbet"), QStringLiteral("updateIntervalSpinBox"), 250);
        store.save(QStringLiteral("nimbet"), QStringLiteral("cpuWorkWidget"),
                   QColor(250, 74, 74, 200));
        store.save(QStringLiteral("nimbet"), QStringLiteral("memUsedWidget"), QColor(21, 199, 195));
        store.save(QStringLiteral("nimbet"), QStringLiteral("cpuDiyWordLineEdit"),
                   QStringLiteral("C, P: U"));
        // A text that looks like a number; it is checked below to still be a string in the
        // document.
        store.save(QStringLiteral("nimbet"), QStringLiteral("memDiyWordLineEdit"),
                   QStringLiteral("1"));
        store.save(QStringLiteral("nimbet"), QStringLiteral("gone"), 1);
        // Removing takes a list of keys, and one that was never stored does no harm to the rest of
        // the call.
        store.remove(QStringLiteral("nimbet"),
                     { QStringLiteral("gone"), QStringLiteral("never there") });
        // Checked while the store still exists: the file is written by the calls themselves and
        // does not wait for the destructor.
        QVERIFY(QFile::exists(file));
    }

    // The document keeps each kind, as the dock's own store does.
    const QJsonObject nimbet = readJson(file).value(QStringLiteral("nimbet")).toObject();
    // QJsonValue compares the type as well, so a false stored as text or as 0 would fail here.
    QCOMPARE(nimbet.value(QStringLiteral("enable")), QJsonValue(false));
    QCOMPARE(nimbet.value(QStringLiteral("chartModeCheckBox")), QJsonValue(true));
    QCOMPARE(nimbet.value(QStringLiteral("updateIntervalSpinBox")), QJsonValue(250));
    // A translucent colour is written with its alpha first: 200 is c8, 250 is fa and 74 is 4a. The
    // opaque one two lines on is written without alpha, 21, 199 and 195 giving #15c7c3.
    QCOMPARE(nimbet.value(QStringLiteral("cpuWorkWidget")),
             QJsonValue(QStringLiteral("#c8fa4a4a")));
    QCOMPARE(nimbet.value(QStringLiteral("memUsedWidget")), QJsonValue(QStringLiteral("#15c7c3")));
    QCOMPARE(nimbet.value(QStringLiteral("memDiyWordLineEdit")), QJsonValue(QStringLiteral("1")));
    QVERIFY(!nimbet.contains(QStringLiteral("gone")));

    // A second run reads what the first one wrote, in kinds the plug-in's
    // conversions take: a check box as a whole number is 1, not 0.
    PluginStore store(file);
    const QVariant missing(QStringLiteral("fallback"));
    // The fallbacks in the calls below differ from the stored values, so a value that was lost
    // cannot pass for one that was read.
    const auto value = [&](const char *key, const QVariant &fallback) {
        return store.value(QStringLiteral("nimbet"), QLatin1String(key), fallback);
    };
    QCOMPARE(value("enable", true).toBool(), false);
    QCOMPARE(value("chartModeCheckBox", 0).toInt(), 1);
    QCOMPARE(value("updateIntervalSpinBox", 1000).toInt(), 250);
    QCOMPARE(value("cpuWorkWidget", QColor()).value<QColor>(), QColor(250, 74, 74, 200));
    QCOMPARE(value("memUsedWidget", QColor()).value<QColor>(), QColor(21, 199, 195));
    QCOMPARE(value("cpuDiyWordLineEdit", missing).toString(), QStringLiteral("C, P: U"));
    // The removed key is gone for the second run as well, and the caller's fallback comes back
    // unchanged.
    QCOMPARE(value("gone", missing), missing);
}

void TestPreviewParts::storeKeepsPluginsApart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PluginStore store(dir.filePath(QStringLiteral("dock.json")));
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
    store.save(QStringLiteral("other"), QStringLiteral("enable"), true);
    // Both plug-ins use the same key, so removing it for one must leave the other's value in
    // place.
    store.remove(QStringLiteral("other"), { QStringLiteral("enable") });

    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("enable"), true).toBool(), false);
    // The fallback is a text so that a value still stored, true, would show up as something other
    // than none.
    QCOMPARE(store.value(QStringLiteral("other"), QStringLiteral("enable"), QStringLiteral("none"))
                 .toString(),
             QStringLiteral("none"));
}

void TestPreviewParts::storeWritesOnlyChanges()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dock.json"));
    PluginStore store(file);
    // Read, never written: no file.
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("enable"), true), QVariant(true));
    // Removing a key that is not there changes nothing, so it must not create the file either.
    store.remove(QStringLiteral("nimbet"), { QStringLiteral("enable") });
    QVERIFY(!QFile::exists(file));

    store.save(QStringLiteral("nimbet"), QStringLiteral("fontSizeSpinBox"), 9);
    QVERIFY(QFile::exists(file));
    // Something else takes the file's place; saving what the store holds
    // already does not write it again, a new value does.
    QVERIFY(writeBytes(file, "untouched"));
    // The store compares with the values it holds in memory, not with the file. The value 9 is
    // known already, so the marker in the file survives this call and the next one.
    store.save(QStringLiteral("nimbet"), QStringLiteral("fontSizeSpinBox"), 9);
    store.remove(QStringLiteral("nimbet"), { QStringLiteral("never there") });
    QCOMPARE(readBytes(file), QByteArray("untouched"));
    // A changed value writes the whole document from memory and replaces the marker, so the file
    // is valid JSON again.
    store.save(QStringLiteral("nimbet"), QStringLiteral("fontSizeSpinBox"), 10);
    QCOMPARE(readJson(file)
                 .value(QStringLiteral("nimbet"))
                 .toObject()
                 .value(QStringLiteral("fontSizeSpinBox")),
             QJsonValue(10));
}

void TestPreviewParts::storeCarriesOverEarlierIniStore_data()
{
    // In place means that the INI file and the JSON store have the same path, so the old content
    // is read and then replaced in the same file.
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("dock.conf beside a new dock.json") << false;
    QTest::newRow("INI store given as the store") << true;
}

// Writes an INI store with QSettings, opens it through PluginStore, checks the values in memory
// and then in the JSON document, and opens the store once more to see that the INI values are not
// taken over again.
void TestPreviewParts::storeCarriesOverEarlierIniStore()
{
    QFETCH(bool, inPlace);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString earlier = dir.filePath(QStringLiteral("dock.conf"));
    const QString file = inPlace ? earlier : dir.filePath(QStringLiteral("dock.json"));
    {
        // As the preview's INI store of earlier versions wrote it.
        QSettings ini(earlier, QSettings::IniFormat);
        ini.setValue(QStringLiteral("nimbet/chartModeCheckBox"), true);
        ini.setValue(QStringLiteral("nimbet/netChartCheckBox"), false);
        ini.setValue(QStringLiteral("nimbet/enable"), true);
        ini.setValue(QStringLiteral("nimbet/updateIntervalSpinBox"), 250);
        ini.setValue(QStringLiteral("nimbet/memUsedWidget"), QColor(21, 199, 195, 200));
        // The alpha is ff, fully opaque, so the converted document is expected to hold #102030
        // without it.
        ini.setValue(QStringLiteral("nimbet/cpuWorkWidget"), QStringLiteral("#ff102030"));
        ini.setValue(QStringLiteral("nimbet/cpuDiyWordLineEdit"), QStringLiteral("true"));
        // A text under the key of a number, to see what happens to a value that cannot be
        // converted.
        ini.setValue(QStringLiteral("nimbet/fontSizeSpinBox"), QStringLiteral("huge"));
        ini.setValue(QStringLiteral("nimbet/netScaleComboBox"), 1);
        ini.setValue(QStringLiteral("nimbet/netInterfaceLineEdit"), QStringLiteral("0"));
        ini.setValue(QStringLiteral("fake/itemWidth"), 24);
        ini.setValue(QStringLiteral("nimbet-preview/position"), QStringLiteral("left"));
    }
    // Taken after the block above has destroyed the QSettings object, which writes its values to
    // the file at the latest then.
    const QByteArray earlierBytes = readBytes(earlier);

    {
        // With the INI file as the store itself there is no second path to name, so an empty one
        // is passed.
        PluginStore store(file, inPlace ? QString() : earlier);
        QVERIFY2(store.error().isEmpty(), qPrintable(store.error()));
        QCOMPARE(store.carriedOverFrom(), earlier);
        // The fallback is an invalid QVariant, so a value that was not carried over compares
        // unequal to the expected one.
        const auto value = [&](const char *key) {
            return store.value(QStringLiteral("nimbet"), QLatin1String(key), QVariant());
        };
        // Check boxes come back as what they were, the fault of the INI
        // store's texts: "true" read as a whole number is 0.
        QCOMPARE(value("chartModeCheckBox"), QVariant(true));
        QCOMPARE(value("chartModeCheckBox").toInt(), 1);
        QCOMPARE(value("netChartCheckBox"), QVariant(false));
        QCOMPARE(value("enable"), QVariant(true));
        QCOMPARE(value("updateIntervalSpinBox").toInt(), 250);
        QCOMPARE(value("memUsedWidget").value<QColor>(), QColor(21, 199, 195, 200));
        // A caption stays a text, whatever it says; a value of no use stays
        // as it was, for the plug-in to bound as it does any stored value.
        QCOMPARE(value("cpuDiyWordLineEdit"), QVariant(QStringLiteral("true")));
        QCOMPARE(value("fontSizeSpinBox"), QVariant(QStringLiteral("huge")));
        // So for the settings added after the first 36: an interface's name
        // of digits is a name still.
        QCOMPARE(value("netScaleComboBox"), QVariant(1));
        QCOMPARE(value("netInterfaceLineEdit"), QVariant(QStringLiteral("0")));
        // Groups other than the plug-in's own are carried over too, here another plug-in's number
        // and the preview's own position.
        QCOMPARE(store.value(QStringLiteral("fake"), QStringLiteral("itemWidth"), 0).toInt(), 24);
        QCOMPARE(
            store.value(QStringLiteral("nimbet-preview"), QStringLiteral("position"), QVariant())
                .toString(),
            QStringLiteral("left"));
    }

    // The JSON document is there at once, the earlier store is read this
    // once only, and left as it was beside it.
    // Each value in the kind the dialog stores it in: check boxes as
    // booleans, numbers as numbers, colours by their names.
    const QJsonObject nimbet = readJson(file).value(QStringLiteral("nimbet")).toObject();
    const QJsonObject kinds { { "chartModeCheckBox", true },
                              { "netChartCheckBox", false },
                              { "enable", true },
                              { "updateIntervalSpinBox", 250 },
                              { "memUsedWidget", "#c815c7c3" },
                              { "cpuWorkWidget", "#102030" },
                              { "cpuDiyWordLineEdit", "true" },
                              { "fontSizeSpinBox", "huge" },
                              { "netScaleComboBox", 1 },
                              { "netInterfaceLineEdit", "0" } };
    // Compares the whole object, so a key too many fails as well as a wrong kind. The alpha of 200
    // in memUsedWidget appears as c8 at the front.
    QVERIFY2(nimbet == kinds, QJsonDocument(nimbet).toJson(QJsonDocument::Compact).constData());
    if (!inPlace) {
        // This comparison has to come before the next statement, which changes the earlier store
        // on purpose.
        QCOMPARE(readBytes(earlier), earlierBytes);
        // The temporary QSettings writes when it is destroyed at the end of the statement. The
        // earlier store now says 400 and the JSON document 250, which tells the two sources apart
        // below.
        QSettings(earlier, QSettings::IniFormat)
            .setValue(QStringLiteral("nimbet/updateIntervalSpinBox"), 400);
    }
    PluginStore again(file, inPlace ? QString() : earlier);
    // An empty path says that nothing was carried over this time, since the JSON document is
    // there.
    QCOMPARE(again.carriedOverFrom(), QString());
    // 250 shows that the JSON document is read and that the later change to 400 in the INI store
    // has no effect.
    QCOMPARE(
        again.value(QStringLiteral("nimbet"), QStringLiteral("updateIntervalSpinBox"), 0).toInt(),
        250);
}

// Contents that are neither a usable JSON document nor an INI store. The complaint tells valid
// JSON of the wrong shape apart from text that does not parse.
void TestPreviewParts::storeLeavesDamagedDocumentAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("cut short") << QByteArray("{\"nimbet\": {\"enable\": fal")
                               << QStringLiteral("is not valid JSON");
    QTest::newRow("an array") << QByteArray("[{\"nimbet\": {}}]")
                              << QStringLiteral("holds no JSON object");
    QTest::newRow("a word") << QByteArray("nimbet") << QStringLiteral("is not valid JSON");
    QTest::newRow("a broken array") << QByteArray("[1,") << QStringLiteral("is not valid JSON");
    // Its first line looks like an INI group, but holds JSON's brackets.
    QTest::newRow("a broken array of objects")
        << QByteArray("[{\"nimbet\": {\"enable\": true}}]\n,")
        << QStringLiteral("is not valid JSON");
    QTest::newRow("a broken array of names")
        << QByteArray("[\"nimbet\"]\n,") << QStringLiteral("is not valid JSON");
}

void TestPreviewParts::storeLeavesDamagedDocumentAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, complaint);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dock.json"));
    // The content has to be in place before the store is created, because the constructor reads it
    // and the error is asked for right afterwards.
    QVERIFY(writeBytes(file, content));
    PluginStore store(file);
    QVERIFY2(store.error().contains(complaint), qPrintable(store.error()));
    QVERIFY(store.error().contains(file));
    // Nothing the preview does overwrites what the user may still mend.
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
    // The store goes on working in memory: the saved false comes back although the fallback is
    // true, while the file keeps its bytes.
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("enable"), true),
             QVariant(false));
    QCOMPARE(readBytes(file), content);
}

void TestPreviewParts::storeReportsWriteFailureOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder that cannot be made, whoever runs the test: a file is in the way.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // The temporary QFile creates an empty file and closes it. The path below treats that file as
    // a folder, so making the folder fails.
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    const QString file = blocker + QStringLiteral("/dock.json");

    PluginStore store(file);
    // Has to be set up before the save that causes the warning. Qt Test also fails the test if the
    // announced message does not arrive.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("nimbet-preview: cannot write the store ") + file));
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
    // The value differs from the one before, so this save is a real change; an unchanged value
    // would not reach the writing at all, as storeWritesOnlyChanges shows.
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), true); // no second warning
}

// Accepted uses of --record and --replay. The combinations that must be refused are rows of
// badOptions_data.
void TestPreviewParts::traceOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("replay");

    // Without --seconds the count stays 0, which stands for no limit.
    QTest::newRow("record until closed")
        << QStringList { QStringLiteral("--record"), QStringLiteral("trace") }
        << QStringLiteral("trace") << 0 << QString();
    QTest::newRow("record for a while")
        << QStringList { QStringLiteral("--record=trace"), QStringLiteral("--seconds=45") }
        << QStringLiteral("trace") << 45 << QString();
    QTest::newRow("replay into a screenshot")
        << QStringList { QStringLiteral("--replay"), QStringLiteral("docs/trace"),
                         QStringLiteral("--screenshot"), QStringLiteral("a.png") }
        << QString() << 0 << QStringLiteral("docs/trace");
}

void TestPreviewParts::traceOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, record);
    QFETCH(int, seconds);
    QFETCH(QString, replay);

    PreviewOptions options;
    QString message;
    QCOMPARE(PreviewOptions::parse(QStringList { QStringLiteral("nimbet-preview") } + arguments,
                                   &options, &message),
             PreviewOptions::Outcome::Run);
    // The path of the mode that was not asked for has to stay empty, as an empty path is how the
    // options say that the mode is off.
    QCOMPARE(options.recordPath, record);
    QCOMPARE(options.recordSeconds, seconds);
    QCOMPARE(options.replayPath, replay);
}

void TestPreviewParts::traceSpacing_data()
{
    QTest::addColumn<QList<qint64>>("stamps");
    QTest::addColumn<int>("interval");

    // n snapshots every `every` ms from `start`, each moved by jitter(i).
    const auto ticks
        = [](int n, qint64 start, qint64 every, const std::function<qint64(int)> &jitter) {
              // For example, n = 11, start = 3 and every = 200 without jitter gives 3, 203 and so
              // on up to 2003: eleven stamps with ten intervals between them.
              QList<qint64> stamps;
              for (int i = 0; i < n; ++i)
                  stamps << start + i * every + jitter(i);
              return stamps;
          };
    const auto none = [](int) { return qint64(0); };

    // An interval needs two stamps, so none or one gives 0.
    QTest::newRow("no snapshot") << QList<qint64>() << 0;
    QTest::newRow("one snapshot") << QList<qint64> { 1000 } << 0;
    // Only differences count: 1037 - 37 = 1000, whatever the first stamp is.
    QTest::newRow("two, a second apart") << QList<qint64> { 37, 1037 } << 1000;
    QTest::newRow("every 1000 ms from a late start") << ticks(30, 412, 1000, none) << 1000;
    QTest::newRow("every 200 ms") << ticks(11, 3, 200, none) << 200;
    QTest::newRow("every 10000 ms") << ticks(4, 0, 10000, none) << 10000;
    // A coarse timer fires up to 5 % early or late, but keeps its interval
    // on average: the ticks between the first and the last do not count.
    QTest::newRow("1000 ms, 50 ms of jitter in between")
        << ticks(20, 0, 1000, [](int i) { return i == 0 || i == 19 ? 0 : (i % 2 ? 50 : -50); })
        << 1000;
    // The first and the last stamp stay at 0 and 2000, so the mean over ten intervals is 200
    // whatever the stamps between them do.
    QTest::newRow("200 ms, 10 ms of jitter in between")
        << ticks(11, 0, 200, [](int i) { return i == 0 || i == 10 ? 0 : (i % 3) * 5 - 5; }) << 200;
    // The mean is taken to the nearest 10 ms, half way rounding up: a short
    // recording whose last tick came early is noted a step short, and its
    // replay runs that much faster.
    QTest::newRow("mean 995.0 is 1000") << QList<qint64> { 0, 995 } << 1000;
    // The last stamp is 10000 - 51 = 9949; divided by ten intervals this is 994.9, just under the
    // half way point of 995, so it goes down to 990.
    QTest::newRow("mean 994.9 is 990")
        << ticks(11, 0, 1000, [](int i) { return i == 10 ? -51 : 0; }) << 990;
    // Ten ticks have nine intervals: (9000 - 50) / 9 is about 994.4, which gives 990.
    QTest::newRow("last of ten ticks 50 ms early")
        << ticks(10, 0, 1000, [](int i) { return i == 9 ? -50 : 0; }) << 990;
    // The same 50 ms spread over 99 intervals hardly count: (99000 - 50) / 99 is about 999.5,
    // which gives 1000.
    QTest::newRow("last of a hundred ticks 50 ms early")
        << ticks(100, 0, 1000, [](int i) { return i == 99 ? -50 : 0; }) << 1000;
    // 409 over two intervals is 204.5, below 205, so it goes down to 200. One millisecond more in
    // the next row makes it 205 and takes it up to 210.
    QTest::newRow("mean 204.9 is 200") << QList<qint64> { 0, 204, 409 } << 200;
    QTest::newRow("mean 205 is 210") << QList<qint64> { 0, 205, 410 } << 210;
}

void TestPreviewParts::traceSpacing()
{
    QFETCH(QList<qint64>, stamps);
    QFETCH(int, interval);
    QCOMPARE(TraceRecorder::spacingOf(stamps), interval);
}

// Fills a folder with numbered folders, other folders and a file, and checks which of them count
// as snapshots and in which order.
void TestPreviewParts::traceSnapshotsByNumber()
{
    QTemporaryDir trace;
    QVERIFY(trace.isValid());
    // Created out of order on purpose. The last three names are not plain numbers and have to be
    // left out.
    for (const char *name : { "0010", "0002", "10000", "9999", "0000", "notes", "12a", "-1" })
        QVERIFY(QDir(trace.path()).mkdir(QString::fromLatin1(name)));
    QFile file(QDir(trace.path()).filePath(QStringLiteral("0003"))); // a file, not a snapshot
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList names;
    for (const QString &path : ProcTrace::snapshots(trace.path()))
        names << QFileInfo(path).fileName();
    // The order is by number, not by text: sorted as text, 10000 would come before 9999, and a
    // long recording would be replayed out of order.
    QCOMPARE(names,
             (QStringList { QStringLiteral("0000"), QStringLiteral("0002"), QStringLiteral("0010"),
                            QStringLiteral("9999"), QStringLiteral("10000") }));
    // Numbers are padded with zeros to four digits; longer ones are written in full and not cut.
    QCOMPARE(ProcTrace::snapshotName(7), QStringLiteral("0007"));
    QCOMPARE(ProcTrace::snapshotName(12345), QStringLiteral("12345"));
    // A folder that does not exist gives an empty list, the same as one without snapshots.
    QVERIFY(ProcTrace::snapshots(QDir(trace.path()).filePath(QStringLiteral("none"))).isEmpty());
}

void TestPreviewParts::traceCopiesByteForByte_data()
{
    // static is needed because fromRawData does not copy: the table refers to these bytes after
    // this function has returned.
    static const char binary[] = "MemTotal: 1 kB\0\xff\xfe tail";
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("kernel text") << QByteArray("cpu  4705 356 584 3699 23 23 0 0 0 0\n"
                                               "cpu0 1393 280 309 1001 11 4 0 0 0 0\n");
    // The size leaves out the literal's terminating zero but keeps the one in the middle, where a
    // function that measures the string by its zero would stop.
    QTest::newRow("no newline at the end, NUL and high bytes")
        << QByteArray::fromRawData(binary, sizeof binary - 1);
    QTest::newRow("empty") << QByteArray();
    // Larger than one read: a machine with many processors has a long stat.
    QByteArray many;
    // Adds lines until the content holds at least 300000 bytes, so the last line is always whole.
    for (int cpu = 0; many.size() < 300000; ++cpu)
        many += "cpu" + QByteArray::number(cpu) + " 1393 280 309 1001 11 4 0 0 0 0\n";
    QTest::newRow("300 kB") << many;
}

// Builds a small tree like the one the recorder reads, copies it into a snapshot and compares the
// files byte for byte.
void TestPreviewParts::traceCopiesByteForByte()
{
    QFETCH(QByteArray, content);

    QTemporaryDir root, trace;
    QVERIFY(root.isValid() && trace.isValid());
    // One of the files is net/dev, and QFile does not create the folder for it.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("net")));
    // Each file its own content, so that none is taken for another.
    for (const QString &name : ProcTrace::files()) {
        QFile file(QDir(root.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toLatin1() + content);
    }
    const QString snapshot = QDir(trace.path()).filePath(ProcTrace::snapshotName(0));
    QString error;
    // The snapshot's folder does not exist yet; copySnapshot has to create it together with the
    // folder for net/dev.
    QVERIFY2(ProcTrace::copySnapshot(root.path(), snapshot, &error), qPrintable(error));
    QVERIFY2(ProcTrace::isComplete(snapshot, &error), qPrintable(error));
    for (const QString &name : ProcTrace::files()) {
        QFile copy(QDir(snapshot).filePath(name));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), name.toLatin1() + content);
    }
}

// Leaves one source file out, so that a copy made file by file would already have written
// something before it failed.
void TestPreviewParts::traceCopyReadsAllBeforeWriting()
{
    QTemporaryDir root, trace;
    QVERIFY(root.isValid() && trace.isValid());
    QFile stat(QDir(root.path()).filePath(QStringLiteral("stat")));
    QVERIFY(stat.open(QIODevice::WriteOnly));
    stat.write("cpu  1 2 3 4\n");
    stat.close();
    // meminfo is empty but present. The error has to name net/dev, so an empty file is not
    // confused with a missing one.
    QFile meminfo(QDir(root.path()).filePath(QStringLiteral("meminfo")));
    QVERIFY(meminfo.open(QIODevice::WriteOnly));
    meminfo.close();

    // net/dev is missing: no half snapshot is left behind.
    const QString snapshot = QDir(trace.path()).filePath(ProcTrace::snapshotName(0));
    QString error;
    QVERIFY(!ProcTrace::copySnapshot(root.path(), snapshot, &error));
    QVERIFY2(error.contains(QStringLiteral("net/dev")), qPrintable(error));
    // Not even the folder may be there: one without its files would still be listed by
    // ProcTrace::snapshots, which goes by the name.
    QVERIFY(!QFileInfo::exists(snapshot));

    // A snapshot without a file is not complete, and says which.
    QVERIFY(QDir().mkpath(snapshot));
    // Puts just stat into the snapshot. Both meminfo and net/dev are missing then, and the message
    // is expected to name meminfo.
    QVERIFY(QFile::copy(stat.fileName(), QDir(snapshot).filePath(QStringLiteral("stat"))));
    QVERIFY(!ProcTrace::isComplete(snapshot, &error));
    QVERIFY2(error.contains(QStringLiteral("meminfo")), qPrintable(error));
}

// In a program built with Qt Widgets this makes a main with a QApplication, which menuActions
// needs for its QMenu. The class is declared in a source file, so moc's output has to be included
// after it.
QTEST_MAIN(TestPreviewParts)
#include "tst_previewparts.moc"
