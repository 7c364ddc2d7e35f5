// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The preview host's parts that need no plug-in: reading the context-menu
// description, the command line, where the strip and the tooltip go, and the
// dock's own store.
#include "dockstrip.h"
#include "menudescription.h"
#include "pluginstore.h"
#include "previewoptions.h"
#include "proctrace.h"
#include "tooltippopup.h"

#include <QActionGroup>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using Dtk::Gui::DGuiApplicationHelper;

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A column's name and type in addColumn
// must match the QFETCH that reads it, since a mismatch shows up only at run time. The class has
// no fields: each test builds its own objects and temporary folders, so tests can be added,
// dropped or reordered freely.
class TestPreviewParts : public QObject
{
    Q_OBJECT

private slots:
    void menuFromJson_data();
    void menuFromJson();
    void menuActions_data();
    void menuActions();

    void options_data();
    void options();
    void badOptions_data();
    void badOptions();
    void defaultPlugin();

    void stripPlacement_data();
    void stripPlacement();
    void nearestEdge_data();
    void nearestEdge();
    void tooltipPlacement_data();
    void tooltipPlacement();

    void storeAcrossInstances();
    void storeKeepsPluginsApart();
    void storeReportsWriteFailureOnce();

    void traceOptions_data();
    void traceOptions();
    void traceSnapshotsByNumber();
    void traceCopiesByteForByte_data();
    void traceCopiesByteForByte();
    void traceCopyReadsAllBeforeWriting();
};

namespace {

// One entry as "id|text|active|checked".
QStringList describe(const MenuDescription &menu)
{
    // Flattening an entry into one string lets a whole menu be compared as a QStringList, so a
    // wrong count, order or flag shows up in one QCOMPARE. An active, unchecked entry with id "a"
    // and text "A" gives "a|A|1|0". The id and the text go in through a single arg() call, so a
    // marker such as %2 inside the id is not filled with the text.
    QStringList entries;
    for (const MenuDescription::Entry &entry : menu.entries)
        entries << QStringLiteral("%1|%2|%3|%4")
                       .arg(entry.id, entry.text)
                       .arg(entry.active ? 1 : 0)
                       .arg(entry.checked ? 1 : 0);
    return entries;
}

} // namespace

// Each row gives a JSON text, the two menu-wide flags expected from it and its entries in the form
// describe() writes. The later rows feed input that is no usable menu, for which the reader must
// give an empty description rather than fail.
void TestPreviewParts::menuFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("singleCheck");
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
    // Two defaults are fixed here: entry b has no isActive and must come out active, and neither
    // entry has checked, which must read as unchecked. The two menu flags are absent as well and
    // count as false.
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
    // The id is what tells entries apart once chosen, so a missing id and an empty one are both
    // dropped. Array elements that are not objects, here a string and a number, are skipped
    // without losing the valid entry after them.
    QTest::newRow("entries without an id are left out")
        << QStringLiteral(
               "{\"items\":[{\"itemText\":\"no id\"},{\"itemId\":\"\",\"itemText\":\"empty\"},"
               "\"text\",3,{\"itemId\":\"kept\",\"itemText\":\"Kept\"}]}")
        << false << false << QStringList { QStringLiteral("kept|Kept|1|0") };
    QTest::newRow("empty text") << QString() << false << false << QStringList();
    // The text breaks off after the first entry, and even the part that could be read must not
    // reach the menu.
    QTest::newRow("broken JSON") << QStringLiteral("{\"items\":[{\"itemId\":\"a\"}") << false
                                 << false << QStringList();
    // This is valid JSON whose top level is an array instead of an object, so it has no items to
    // look up and gives an empty menu.
    QTest::newRow("array") << QStringLiteral("[{\"itemId\":\"a\"}]") << false << false
                           << QStringList();
    QTest::newRow("items not an array")
        << QStringLiteral("{\"items\":{\"itemId\":\"a\"}}") << false << false << QStringList();
}

void TestPreviewParts::menuFromJson()
{
    QFETCH(QString, json);
    QFETCH(bool, checkable);
    QFETCH(bool, singleCheck);
    QFETCH(QStringList, entries);

    const MenuDescription menu = MenuDescription::fromJson(json);
    QCOMPARE(describe(menu), entries);
    // isEmpty() has to agree with the entries left after filtering, so a text whose entries were
    // all dropped would count as empty too.
    QCOMPARE(menu.isEmpty(), entries.isEmpty());
    QCOMPARE(menu.checkable, checkable);
    QCOMPARE(menu.singleCheck, singleCheck);
}

void TestPreviewParts::menuActions_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("singleCheck");

    QTest::newRow("plain") << false << false;
    QTest::newRow("checkable") << true << false;
    QTest::newRow("single check") << true << true;
}

// Builds a description by hand, without JSON, and checks the QMenu made from it, first as created
// and then after one entry is triggered.
void TestPreviewParts::menuActions()
{
    QFETCH(bool, checkable);
    QFETCH(bool, singleCheck);

    MenuDescription description;
    description.checkable = checkable;
    description.singleCheck = singleCheck;
    // The fields are id, text, active and checked, in that order. The first entry starts checked,
    // the second does not, and the third is inactive so that the enabled state differs between
    // actions.
    description.entries = { { QStringLiteral("one"), QStringLiteral("One"), true, true },
                            { QStringLiteral("two"), QStringLiteral("Two"), true, false },
                            { QStringLiteral("off"), QStringLiteral("Off"), false, false } };
    // The menu is held in a local for the whole test because the action pointers taken from it
    // next are used up to the last line.
    const std::unique_ptr<QMenu> menu = description.createMenu();
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    for (int index = 0; index < 3; ++index) {
        QCOMPARE(actions[index]->text(), description.entries[index].text);
        // The id travels in the action's data, which is how a chosen action is traced back to its
        // entry; the visible text is not needed for that.
        QCOMPARE(actions[index]->data().toString(), description.entries[index].id);
        QCOMPARE(actions[index]->isEnabled(), description.entries[index].active);
        QCOMPARE(actions[index]->isCheckable(), checkable);
    }
    // The description marks this entry as checked in every row, but the mark may only show when
    // the menu is checkable. In the plain row the expected value is therefore false.
    QCOMPARE(actions[0]->isChecked(), checkable);

    // Choosing the second entry: in a single-check menu it takes the check
    // from the first.
    actions[1]->trigger();
    QCOMPARE(actions[1]->isChecked(), checkable);
    // Worked through the rows: plain gives false, as nothing can be checked; checkable gives true,
    // as both entries keep their checks; single check gives false, as triggering the second entry
    // clears the first.
    QCOMPARE(actions[0]->isChecked(), checkable && !singleCheck);
}

// Each row lists arguments without the program name and the full set of values expected after
// parsing, so a row also proves that options not given keep their defaults. The position and the
// theme are held as plain ints, and the presets as a flat list of key, value, key, value.
void TestPreviewParts::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("tooltip");

    QTest::newRow("nothing") << QStringList() << int(Dock::Bottom) << 40
                             << int(DGuiApplicationHelper::UnknownType) << QStringList() << 0 << 0
                             << false;
    // A preset is split at its first equals sign only: "memDiyWordLineEdit=M=E" gives the key
    // memDiyWordLineEdit and the value "M=E". Nothing after the sign is allowed too and means an
    // empty value, while --set may be repeated and keeps its order.
    QTest::newRow("strip and presets")
        << QStringList { QStringLiteral("--position"), QStringLiteral("left"),
                         QStringLiteral("--size"),     QStringLiteral("56"),
                         QStringLiteral("--theme"),    QStringLiteral("dark"),
                         QStringLiteral("--set"),      QStringLiteral("chartModeCheckBox=1"),
                         QStringLiteral("--set"),      QStringLiteral("memDiyWordLineEdit=M=E"),
                         QStringLiteral("--set"),      QStringLiteral("cpuDiyWordLineEdit=") }
        << int(Dock::Left) << 56 << int(DGuiApplicationHelper::DarkType)
        << QStringList { QStringLiteral("chartModeCheckBox"),  QStringLiteral("1"),
                         QStringLiteral("memDiyWordLineEdit"), QStringLiteral("M=E"),
                         QStringLiteral("cpuDiyWordLineEdit"), QString() }
        << 0 << 0 << false;
    // The tick count depends on what else was given: it is 0 without a screenshot, and 3 with a
    // screenshot and no timing option.
    QTest::newRow("screenshot waits three ticks by default")
        << QStringList { QStringLiteral("--screenshot"), QStringLiteral("a.png") }
        << int(Dock::Bottom) << 40 << int(DGuiApplicationHelper::UnknownType) << QStringList() << 3
        << 0 << false;
    // Giving a delay replaces the default wait of three ticks, so ticks is 0 here and not 3. This
    // row also uses the --name=value spelling, which must work the same as two separate arguments.
    QTest::newRow("screenshot after a delay only")
        << QStringList { QStringLiteral("--screenshot=a.png"), QStringLiteral("--delay=250"),
                         QStringLiteral("--theme=light"), QStringLiteral("--position=top") }
        << int(Dock::Top) << 40 << int(DGuiApplicationHelper::LightType) << QStringList() << 0
        << 250 << false;
    // When both are given, ticks and delay are kept side by side and neither cancels the other.
    QTest::newRow("screenshot with ticks, delay and tooltip")
        << QStringList { QStringLiteral("--screenshot"),   QStringLiteral("a.png"),
                         QStringLiteral("--ticks"),        QStringLiteral("5"),
                         QStringLiteral("--delay"),        QStringLiteral("10"),
                         QStringLiteral("--with-tooltip"), QStringLiteral("--position"),
                         QStringLiteral("right") }
        << int(Dock::Right) << 40 << int(DGuiApplicationHelper::UnknownType) << QStringList() << 5
        << 10 << true;
}

void TestPreviewParts::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(int, theme);
    QFETCH(QStringList, presets);
    QFETCH(int, ticks);
    QFETCH(int, delay);
    QFETCH(bool, tooltip);

    PreviewOptions options;
    QString message;
    // The program name is put in front because parse() expects a complete argument list, as
    // QCoreApplication::arguments() returns it, and does not take the first element for an option.
    QCOMPARE(PreviewOptions::parse(QStringList { QStringLiteral("nimbet-preview") } + arguments,
                                   &options, &message),
             PreviewOptions::Outcome::Run);
    QCOMPARE(int(options.position), position);
    QCOMPARE(options.dockSize, size);
    QCOMPARE(int(options.theme), theme);
    // The pairs are laid out flat to match the column. Comparing the whole list checks the order
    // and the number of presets along with their contents.
    QStringList pairs;
    for (const auto &preset : qAsConst(options.presets))
        pairs << preset.first << preset.second;
    QCOMPARE(pairs, presets);
    QCOMPARE(options.ticks, ticks);
    QCOMPARE(options.delayMs, delay);
    QCOMPARE(options.withTooltip, tooltip);
}

// Each row holds one command line that must be refused and a piece of text the message must
// contain, so that the user can see which argument was wrong. Only that piece is compared, which
// leaves the rest of the wording free to change.
void TestPreviewParts::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("unknown position")
        << QStringList { QStringLiteral("--position"), QStringLiteral("middle") }
        << QStringLiteral("middle");
    // Position names are case-sensitive: "left" is accepted in the options test, "Left" is not.
    QTest::newRow("position in capitals")
        << QStringList { QStringLiteral("--position"), QStringLiteral("Left") }
        << QStringLiteral("Left");
    QTest::newRow("size too small") << QStringList { QStringLiteral("--size"), QStringLiteral("8") }
                                    << QStringLiteral("--size");
    // The value ends in a capital letter O, not a zero. It must be refused as a whole, not read as
    // 4 up to the first character that is no digit.
    QTest::newRow("size not a number")
        << QStringList { QStringLiteral("--size"), QStringLiteral("4O") } << QStringLiteral("4O");
    QTest::newRow("unknown theme")
        << QStringList { QStringLiteral("--theme"), QStringLiteral("blue") }
        << QStringLiteral("blue");
    QTest::newRow("preset without value")
        << QStringList { QStringLiteral("--set"), QStringLiteral("novalue") }
        << QStringLiteral("novalue");
    QTest::newRow("preset without key")
        << QStringList { QStringLiteral("--set"), QStringLiteral("=1") } << QStringLiteral("=1");
    // Ticks and the tooltip switch only have meaning for a screenshot. Given alone they are an
    // error instead of being quietly ignored, and the same goes for --seconds without --record
    // further down.
    QTest::newRow("ticks without screenshot")
        << QStringList { QStringLiteral("--ticks"), QStringLiteral("2") }
        << QStringLiteral("--ticks");
    QTest::newRow("tooltip without screenshot")
        << QStringList { QStringLiteral("--with-tooltip") } << QStringLiteral("--with-tooltip");
    QTest::newRow("negative delay")
        << QStringList { QStringLiteral("--screenshot"), QStringLiteral("a.png"),
                         QStringLiteral("--delay"), QStringLiteral("-5") }
        << QStringLiteral("--delay");
    QTest::newRow("empty screenshot name")
        << QStringList { QStringLiteral("--screenshot=") } << QStringLiteral("--screenshot");
    QTest::newRow("stray argument")
        << QStringList { QStringLiteral("libnimbet.so") } << QStringLiteral("libnimbet.so");
    QTest::newRow("unknown option")
        << QStringList { QStringLiteral("--colour") } << QStringLiteral("colour");
    QTest::newRow("seconds without record")
        << QStringList { QStringLiteral("--seconds"), QStringLiteral("5") }
        << QStringLiteral("--seconds");
    // Zero seconds cannot be asked for explicitly, although recordSeconds is 0 when the option is
    // left out; there it stands for recording until closed.
    QTest::newRow("no seconds") << QStringList { QStringLiteral("--record"), QStringLiteral("t"),
                                                 QStringLiteral("--seconds"), QStringLiteral("0") }
                                << QStringLiteral("--seconds");
    // Recording excludes both replaying and taking a screenshot, and the message names --record in
    // either case. Replay together with a screenshot is allowed, as the traceOptions rows show.
    QTest::newRow("record and replay")
        << QStringList { QStringLiteral("--record"), QStringLiteral("t"),
                         QStringLiteral("--replay"), QStringLiteral("u") }
        << QStringLiteral("--record");
    QTest::newRow("record and screenshot")
        << QStringList { QStringLiteral("--record=t"), QStringLiteral("--screenshot=a.png") }
        << QStringLiteral("--record");
    QTest::newRow("replay without folder")
        << QStringList { QStringLiteral("--replay=") } << QStringLiteral("--replay");
}

void TestPreviewParts::badOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    PreviewOptions options;
    QString message;
    QCOMPARE(PreviewOptions::parse(QStringList { QStringLiteral("nimbet-preview") } + arguments,
                                   &options, &message),
             PreviewOptions::Outcome::Error);
    // The message itself is printed if the expected text is not in it, which shows at once what
    // the parser said instead.
    QVERIFY2(message.contains(complaint), qPrintable(message));
}

// Fixes the order in which the plug-in is looked for: the build tree first, then the install
// prefix, then the dock's folder. The test adds the files from the lowest rank to the highest and
// leaves the earlier ones in place, so each step proves that the new file wins over those already
// there.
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
    // With no candidate present the path returned is still the dock's folder and not an empty
    // string. The check is left out on a machine that really has the plug-in there.
    if (!QFile::exists(dockFolder))
        QCOMPARE(PreviewOptions::defaultPluginPath(bin), dockFolder);

    // Installed with the program under the same prefix.
    const QString installed
        = QDir::cleanPath(bin + QStringLiteral("/" NIMBET_PLUGIN_DIR_FROM_BIN "/") + fileName);
    // The next lines create folders and a file at this path, so it must lie inside the temporary
    // prefix before anything is written.
    QVERIFY(installed.startsWith(prefix.path()));
    QVERIFY(QDir().mkpath(QFileInfo(installed).absolutePath()));
    // Opening the file for writing creates it, and the temporary QFile closes it again at once. An
    // empty file is enough, since the lookup goes by existence and loads nothing.
    QFile(installed).open(QIODevice::WriteOnly);
    QCOMPARE(PreviewOptions::defaultPluginPath(bin), installed);

    // Built beside it in a build tree wins over an installed one.
    const QString built = prefix.filePath(QStringLiteral("plugins/") + fileName);
    QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("plugins"))));
    QFile(built).open(QIODevice::WriteOnly);
    QCOMPARE(PreviewOptions::defaultPluginPath(bin), built);
}

// The area used by the test is 800 by 600 with its corner at (100, 50). The strip touches its edge
// and is centred along it: for the bottom, x is 100 + (800 - 200) / 2 = 400 and y is 50 + 600 - 40
// = 610. Forgetting the offset would give 300 and 560.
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

    QCOMPARE(DockStrip::placement(QRect(100, 50, 800, 600), position, size), expected);
}

// Points are measured against the same offset area as in stripPlacement. The corner row is the
// telling one: (130, 645) is about 5 pixels from the bottom but 30 from the left, so the smaller
// distance decides.
void TestPreviewParts::nearestEdge_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Dock::Position>("edge");

    QTest::newRow("near the top") << QPoint(500, 60) << Dock::Top;
    QTest::newRow("near the bottom") << QPoint(500, 640) << Dock::Bottom;
    QTest::newRow("near the left") << QPoint(120, 300) << Dock::Left;
    QTest::newRow("near the right") << QPoint(880, 100) << Dock::Right;
    QTest::newRow("bottom left corner, nearer the bottom") << QPoint(130, 645) << Dock::Bottom;
}

void TestPreviewParts::nearestEdge()
{
    QFETCH(QPoint, point);
    QFETCH(Dock::Position, edge);

    QCOMPARE(DockStrip::nearestEdge(QRect(100, 50, 800, 600), point), edge);
}

// The screen is 1280 by 800 and the tooltip 60 by 30. It sits a gap away from the strip and is
// centred on the item along it: an item from 450 to 490 has its middle at 470, so the tooltip
// starts at 470 - 30 = 440.
void TestPreviewParts::tooltipPlacement_data()
{
    QTest::addColumn<Dock::Position>("position");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("expected");

    // The expected places are computed from the popup's own gap, so changing that constant does
    // not call for new numbers here.
    const int gap = TooltipPopup::gap;
    const QSize tip(60, 30);
    QTest::newRow("above a bottom strip, centred on the item")
        << Dock::Bottom << QRect(400, 760, 200, 40) << QRect(450, 760, 40, 40)
        << QRect(QPoint(440, 760 - gap - tip.height()), tip);
    QTest::newRow("below a top strip")
        << Dock::Top << QRect(400, 0, 200, 40) << QRect(450, 0, 40, 40)
        << QRect(QPoint(440, 40 + gap), tip);
    QTest::newRow("right of a left strip")
        << Dock::Left << QRect(0, 300, 40, 200) << QRect(0, 350, 40, 20)
        << QRect(QPoint(40 + gap, 345), tip);
    QTest::newRow("left of a right strip")
        << Dock::Right << QRect(1240, 300, 40, 200) << QRect(1240, 350, 40, 20)
        << QRect(QPoint(1240 - gap - tip.width(), 345), tip);
    // Centring on the item would put the left edge at 10 - 30 = -20, so the tooltip is moved to 0
    // and is no longer centred.
    QTest::newRow("kept on screen at the left end")
        << Dock::Bottom << QRect(0, 760, 100, 40) << QRect(5, 760, 10, 40)
        << QRect(QPoint(0, 760 - gap - tip.height()), tip);
    // The item's middle is 1270, which would make the tooltip run from 1240 to 1300; it is moved
    // back to 1220 to end at the screen's edge.
    QTest::newRow("kept on screen at the right end")
        << Dock::Top << QRect(1180, 0, 100, 40) << QRect(1265, 0, 10, 40)
        << QRect(QPoint(1280 - tip.width(), 40 + gap), tip);
    // The same limit applies along a vertical strip: centred on 795 the tooltip would end at 810,
    // so its top becomes 800 - 30 = 770.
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

    const QRect placed
        = TooltipPopup::placement(anchor, strip, position, expected.size(), QRect(0, 0, 1280, 800));
    QCOMPARE(placed, expected);
    // Moving the tooltip back onto the screen may shift it along the strip, but must not push it
    // over the strip.
    QVERIFY(!placed.intersects(strip));
}

// Writes with one store, destroys it and reads with a second one on the same file, so the values
// can only have come from disk. The kinds covered are a bool, an int, a colour with an alpha value
// and a text with punctuation.
void TestPreviewParts::storeAcrossInstances()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist yet, as on a first run.
    const QString file = dir.filePath(QStringLiteral("config/nimbet-preview/dock.conf"));
    {
        PluginStore store(file);
        store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
        store.save(QStringLiteral("nimbet"), QStringLiteral("updateIntervalSpinBox"), 250);
        store.save(QStringLiteral("nimbet"), QStringLiteral("cpuWorkWidget"),
                   QColor(250, 74, 74, 200));
        // The comma matters: the text must come back as one string. Were it read as a list of two,
        // toString() on the variant would give an empty string.
        store.save(QStringLiteral("nimbet"), QStringLiteral("cpuDiyWordLineEdit"),
                   QStringLiteral("C, P: U"));
        store.save(QStringLiteral("nimbet"), QStringLiteral("gone"), 1);
        // Removing takes a list of keys, and one that was never saved must not disturb the removal
        // of the others.
        store.remove(QStringLiteral("nimbet"),
                     { QStringLiteral("gone"), QStringLiteral("never there") });
        // Checked while the first store is still alive, so the file and its missing parent folders
        // must be there without waiting for the destructor.
        QVERIFY(QFile::exists(file));
    }

    // A second run reads what the first one wrote, in kinds the plug-in's
    // conversions accept.
    PluginStore store(file);
    const QVariant missing(QStringLiteral("fallback"));
    // The fallback is the opposite of the saved value, and the interval below likewise falls back
    // to 1000 instead of 250. A store that lost the entry would return the fallback and fail the
    // comparison.
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("enable"), true).toBool(), false);
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("updateIntervalSpinBox"), 1000)
                 .toInt(),
             250);
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("cpuWorkWidget"), QColor())
                 .value<QColor>(),
             QColor(250, 74, 74, 200));
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("cpuDiyWordLineEdit"), missing)
                 .toString(),
             QStringLiteral("C, P: U"));
    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("gone"), missing), missing);
}

// Both plug-ins save the same key with different values. If the key were stored without the
// plug-in's name, the second save would overwrite the first, and the removal would then delete it
// for both.
void TestPreviewParts::storeKeepsPluginsApart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PluginStore store(dir.filePath(QStringLiteral("dock.conf")));
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
    store.save(QStringLiteral("other"), QStringLiteral("enable"), true);
    store.remove(QStringLiteral("other"), { QStringLiteral("enable") });

    QCOMPARE(store.value(QStringLiteral("nimbet"), QStringLiteral("enable"), true).toBool(), false);
    QCOMPARE(store.value(QStringLiteral("other"), QStringLiteral("enable"), QStringLiteral("none"))
                 .toString(),
             QStringLiteral("none"));
}

void TestPreviewParts::storeReportsWriteFailureOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder that cannot be made, whoever runs the test: a file is in the way.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    const QString file = blocker + QStringLiteral("/dock.conf");

    PluginStore store(file);
    // ignoreMessage() has to come before the save that triggers the warning. It expects this exact
    // text, path included, and the test fails if the warning does not appear.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("nimbet-preview: cannot write the store ") + file));
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), false);
    store.save(QStringLiteral("nimbet"), QStringLiteral("enable"), true); // no second warning
}

void TestPreviewParts::traceOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("replay");

    // Zero seconds is how the options express a recording without a time limit.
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
    QCOMPARE(options.recordPath, record);
    QCOMPARE(options.recordSeconds, seconds);
    QCOMPARE(options.replayPath, replay);
}

// Only folders whose names consist of digits count as snapshots, and they are sorted by value. The
// names are created out of order; sorted as text, "10000" would land before "9999", whereas by
// number it comes last.
void TestPreviewParts::traceSnapshotsByNumber()
{
    QTemporaryDir trace;
    QVERIFY(trace.isValid());
    for (const char *name : { "0010", "0002", "10000", "9999", "0000", "notes", "12a", "-1" })
        QVERIFY(QDir(trace.path()).mkdir(QString::fromLatin1(name)));
    QFile file(QDir(trace.path()).filePath(QStringLiteral("0003"))); // a file, not a snapshot
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList names;
    for (const QString &path : ProcTrace::snapshots(trace.path()))
        names << QFileInfo(path).fileName();
    QCOMPARE(names,
             (QStringList { QStringLiteral("0000"), QStringLiteral("0002"), QStringLiteral("0010"),
                            QStringLiteral("9999"), QStringLiteral("10000") }));
    // Names are padded to four digits but not cut to four, so numbers from 10000 on simply get
    // longer. This is why the listing cannot rely on text order.
    QCOMPARE(ProcTrace::snapshotName(7), QStringLiteral("0007"));
    QCOMPARE(ProcTrace::snapshotName(12345), QStringLiteral("12345"));
    // A trace folder that does not exist gives an empty list.
    QVERIFY(ProcTrace::snapshots(QDir(trace.path()).filePath(QStringLiteral("none"))).isEmpty());
}

void TestPreviewParts::traceCopiesByteForByte_data()
{
    // The array is static because fromRawData() does not copy it, and the rows are used after this
    // function has returned. Taking sizeof minus one, here 22 bytes, drops the closing NUL but
    // keeps the one in the middle, where a length found by strlen() would stop at 14.
    static const char binary[] = "MemTotal: 1 kB\0\xff\xfe tail";
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("kernel text") << QByteArray("cpu  4705 356 584 3699 23 23 0 0 0 0\n"
                                               "cpu0 1393 280 309 1001 11 4 0 0 0 0\n");
    QTest::newRow("no newline at the end, NUL and high bytes")
        << QByteArray::fromRawData(binary, sizeof binary - 1);
    QTest::newRow("empty") << QByteArray();
    // Larger than one read: a machine with many processors has a long stat.
    QByteArray many;
    // Lines are added until the size reaches at least 300000 bytes, so the row's name is
    // approximate.
    for (int cpu = 0; many.size() < 300000; ++cpu)
        many += "cpu" + QByteArray::number(cpu) + " 1393 280 309 1001 11 4 0 0 0 0\n";
    QTest::newRow("300 kB") << many;
}

void TestPreviewParts::traceCopiesByteForByte()
{
    QFETCH(QByteArray, content);

    QTemporaryDir root, trace;
    QVERIFY(root.isValid() && trace.isValid());
    // One of the traced files is net/dev, and opening a file for writing does not create its
    // folder.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("net")));
    // Each file its own content, so that none is taken for another.
    for (const QString &name : ProcTrace::files()) {
        // The QFile is local to the loop, so each file is flushed and closed before the copy reads
        // it.
        QFile file(QDir(root.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name in front also means that the files in the "empty" row are not quite empty: stat
        // holds just the text "stat".
        file.write(name.toLatin1() + content);
    }
    const QString snapshot = QDir(trace.path()).filePath(ProcTrace::snapshotName(0));
    QString error;
    // The snapshot folder does not exist at this point; the copy has to create it, along with the
    // net folder inside.
    QVERIFY2(ProcTrace::copySnapshot(root.path(), snapshot, &error), qPrintable(error));
    QVERIFY2(ProcTrace::isComplete(snapshot, &error), qPrintable(error));
    for (const QString &name : ProcTrace::files()) {
        QFile copy(QDir(snapshot).filePath(name));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), name.toLatin1() + content);
    }
}

// Covers the two ways a snapshot can be incomplete: a source file missing during the copy, and a
// file missing from a snapshot already on disk.
void TestPreviewParts::traceCopyReadsAllBeforeWriting()
{
    QTemporaryDir root, trace;
    QVERIFY(root.isValid() && trace.isValid());
    QFile stat(QDir(root.path()).filePath(QStringLiteral("stat")));
    QVERIFY(stat.open(QIODevice::WriteOnly));
    stat.write("cpu  1 2 3 4\n");
    stat.close();
    QFile meminfo(QDir(root.path()).filePath(QStringLiteral("meminfo")));
    // Left empty on purpose of the check below: the error must name net/dev, so an empty meminfo
    // has to pass as readable.
    QVERIFY(meminfo.open(QIODevice::WriteOnly));
    meminfo.close();

    // net/dev is missing: no half snapshot is left behind.
    const QString snapshot = QDir(trace.path()).filePath(ProcTrace::snapshotName(0));
    QString error;
    QVERIFY(!ProcTrace::copySnapshot(root.path(), snapshot, &error));
    QVERIFY2(error.contains(QStringLiteral("net/dev")), qPrintable(error));
    // The folder itself must be absent, not merely empty, since snapshots() goes by folder names
    // and would list it. That requires every source file to be read before anything is created.
    QVERIFY(!QFileInfo::exists(snapshot));

    // A snapshot without a file is not complete, and says which.
    QVERIFY(QDir().mkpath(snapshot));
    // Only stat is put in place, so meminfo and net/dev are both missing; the message has to name
    // at least meminfo.
    QVERIFY(QFile::copy(stat.fileName(), QDir(snapshot).filePath(QStringLiteral("stat"))));
    QVERIFY(!ProcTrace::isComplete(snapshot, &error));
    QVERIFY2(error.contains(QStringLiteral("meminfo")), qPrintable(error));
}

// The macro supplies main() and creates the application object before any test runs, which the
// QMenu in menuActions needs. The moc file is included after it because a Q_OBJECT class defined
// in a .cpp file has its generated code compiled in that same file.
QTEST_MAIN(TestPreviewParts)
#include "tst_previewparts.moc"
