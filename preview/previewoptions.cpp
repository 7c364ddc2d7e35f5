// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "previewoptions.h"

#include "pluginsettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The index of a name is the numeric value of its Dock::Position: positionName() uses the
// enumerator as an index and positionFromName() casts the index back. The order must therefore
// follow the enum, so that index 2, for instance, is both "bottom" and the position with value 2.
// Both functions also spell out the length, 4.
const char *const positionNames[] = { "top", "right", "bottom", "left" };

// Reads an optional whole number, with both bounds allowed. An option that was not given counts as
// success and leaves *value alone, so the default the caller put there survives. On failure *value
// is likewise untouched and only *message is written.
bool readCount(const QCommandLineParser &parser, const QString &name, int minimum, int maximum,
               int *value, QString *message)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int number = parser.value(name).toInt(&ok);
    // toInt() yields 0 for text that is no number or does not fit an int, so the range check alone
    // would let "--ticks abc" through as 0, since the minimum there is 0; ok catches it. In the
    // message the user's text is filled in last, so a "%1" inside it is not taken for a
    // placeholder.
    if (!ok || number < minimum || number > maximum) {
        *message = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                       .arg(name)
                       .arg(minimum)
                       .arg(maximum)
                       .arg(parser.value(name));
        return false;
    }
    *value = number;
    return true;
}

struct QtOption
{
    // Names without dashes; several names in one entry are aliases for the same option.
    QStringList names;
    const char *valueName; // nullptr for a flag
    const char *description;
};

// The options QGuiApplication and QApplication take out of the command line
// when they start, read here before they exist so that the preview's own
// options can be checked without a display.
const QList<QtOption> &qtOptions()
{
    // Built on the first call and shared afterwards. An option missing here would be refused by
    // parse() as unknown. The value name matters as well: if an option that takes a value were
    // entered as a flag, "-platform xcb" would leave "xcb" behind as a positional argument, which
    // parse() rejects.
    static const QList<QtOption> options {
        { { QStringLiteral("platform") },
          "name",
          "Qt's platform plug-in: xcb, wayland, or offscreen to draw --screenshot pictures "
          "without a display." },
        { { QStringLiteral("platformpluginpath") },
          "path",
          "Folder to look for platform plug-ins in." },
        { { QStringLiteral("platformtheme") }, "name", "Qt's platform theme plug-in." },
        { { QStringLiteral("display") }, "display", "X display to use (default: $DISPLAY)." },
        { { QStringLiteral("style") },
          "style",
          "Widget style of the menus and the plug-in's dialogs." },
        { { QStringLiteral("stylesheet") }, "file", "Qt style sheet for all widgets." },
        { { QStringLiteral("reverse") }, nullptr, "Lay widgets out from right to left." },
        { { QStringLiteral("qwindowgeometry"), QStringLiteral("geometry") },
          "geometry",
          "Geometry of the first window (the strip places itself anyway)." },
        { { QStringLiteral("qwindowtitle"), QStringLiteral("title") },
          "title",
          "Title of the first window." },
        { { QStringLiteral("qwindowicon"), QStringLiteral("icon") },
          "icon",
          "Icon of the windows." },
        { { QStringLiteral("session") }, "session", "Session management: the session to restore." },
        { { QStringLiteral("name") }, "name", "X resource name of the application." },
        { { QStringLiteral("visual") }, "id", "X visual to use." },
        { { QStringLiteral("widgetcount") },
          nullptr,
          "Print how many widgets were left when the program ends." },
        { { QStringLiteral("testability") }, nullptr, "Load Qt's testability plug-in." },
        { { QStringLiteral("qmljsdebugger") }, "port", "QML debugger settings." },
        { { QStringLiteral("nograb") }, nullptr, "Never grab the mouse or the keyboard (X11)." },
        { { QStringLiteral("dograb") }, nullptr, "Grab even under a debugger (X11)." },
        { { QStringLiteral("sync") }, nullptr, "Talk to the X server synchronously." },
    };
    return options;
}

// How Qt's options are in a parser: left out of --help (whose columns they
// would widen even when hidden), hidden while parsing, shown by --help-all.
enum class QtOptions { Left, Hidden, Shown };

// Both parse() and helpText() build their parser here, so the options accepted and the options
// described come from one list.
void setUpParser(QCommandLineParser *parser, QtOptions qt)
{
    parser->setApplicationDescription(QStringLiteral(
        "Acts as the Deepin dock for the Nimbet plug-in: shows its item in a dock-like strip,\n"
        "with its tooltip and context menu, and keeps its settings in a store of its own."));
    // Makes "-platform" mean the same as "--platform", the single-dash form in which Qt's options
    // are usually written. By default the parser would split it into the short options p, l, a and
    // so on.
    parser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser->addHelpOption();
    parser->addVersionOption();
    // An entry with a third string takes a value; switch-state and with-tooltip have none and are
    // flags. The texts repeat limits and defaults that parse() applies, such as 16 to 256 for the
    // size and 3 ticks, so a change there has to be made here too.
    parser->addOptions({
        { QStringLiteral("plugin"),
          QStringLiteral("Plug-in file to load (default: the one built or installed beside this "
                         "program, else /usr/lib/dde-dock/plugins/libnimbet.so)."),
          QStringLiteral("path") },
        { QStringLiteral("position"),
          QStringLiteral("Screen edge of the strip for this run: top, right, bottom or left "
                         "(default: where it was left, else bottom)."),
          QStringLiteral("edge") },
        { QStringLiteral("size"),
          QStringLiteral("Thickness of the strip in pixels, 16 to 256 (default 40)."),
          QStringLiteral("pixels") },
        { QStringLiteral("theme"),
          QStringLiteral("Palette type for this run: light, dark or system (default: the one "
                         "last chosen, else the desktop's, else dark)."),
          QStringLiteral("type") },
        { QStringLiteral("store"),
          QStringLiteral("JSON file of the dock's own plug-in store (default: dock.json in the "
                         "user's config folder for nimbet-preview, which takes over the dock.conf "
                         "of earlier versions)."),
          QStringLiteral("file") },
        { QStringLiteral("set"),
          QStringLiteral("Give one of the plug-in's settings a value for this run only; it is "
                         "not stored. May be repeated, e.g. --set chartModeCheckBox=1. The "
                         "settings and the values they take are listed in nimbet-preview(1)."),
          QStringLiteral("key=value") },
        { QStringLiteral("switch-state"),
          QStringLiteral("Switch the plug-in off or on once after it started, as the host menu "
                         "does.") },
        { QStringLiteral("record"),
          QStringLiteral("Copy /proc/stat, /proc/meminfo and /proc/net/dev into a numbered "
                         "folder in this new or empty folder at each tick of the plug-in."),
          QStringLiteral("folder") },
        { QStringLiteral("seconds"),
          QStringLiteral("With --record: stop and exit after this long (default: record until "
                         "the preview is closed)."),
          QStringLiteral("count") },
        { QStringLiteral("replay"),
          QStringLiteral("Feed the plug-in a recording made with --record, one snapshot per "
                         "tick, round and round, instead of this machine's figures, at the "
                         "interval it was recorded at."),
          QStringLiteral("folder") },
        { QStringLiteral("screenshot"),
          QStringLiteral("Render the strip to this PNG file, print what was drawn where, and "
                         "exit; needs no display."),
          QStringLiteral("file") },
        { QStringLiteral("ticks"),
          QStringLiteral("With --screenshot: wait for this many item updates of the plug-in "
                         "first (default 3 when --delay is not given)."),
          QStringLiteral("count") },
        { QStringLiteral("delay"),
          QStringLiteral("With --screenshot: wait this long (after the ticks, if given)."),
          QStringLiteral("ms") },
        { QStringLiteral("timeout"),
          QStringLiteral("With --screenshot: give up waiting for the ticks after this long "
                         "(default 30000)."),
          QStringLiteral("ms") },
        { QStringLiteral("with-tooltip"),
          QStringLiteral("With --screenshot: show the item's tooltip and include it.") },
    });
    // Stopping here leaves the parser ignorant of Qt's options, which does no harm because
    // helpText() only prints with such a parser and never parses.
    if (qt == QtOptions::Left)
        return;
    for (const QtOption &entry : qtOptions()) {
        QCommandLineOption option(entry.names, QString::fromLatin1(entry.description));
        // Setting a value name is what makes the parser expect a value; without one the option
        // stays a flag.
        if (entry.valueName)
            option.setValueName(QString::fromLatin1(entry.valueName));
        if (qt == QtOptions::Hidden)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        // addOption() refuses a name that is already taken. The preview's own options were added
        // first, so one of them that reused a Qt name would keep the Qt entry out.
        parser->addOption(option);
    }
}

// One --set KEY=VALUE into *presets; false with *message when it is not a
// setting of the plug-in with a value of its kind.
bool readPreset(const QString &preset, QVariantMap *presets, QString *message)
{
    // Splits at the first equals sign, so the value may contain more of them: "a=b=c" gives key
    // "a" and text "b=c". A result of -1 means there is no sign and 0 means the key is empty; both
    // are refused. An empty value, as in "key=", passes on to fromText() to judge.
    const int equals = preset.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        *message = QStringLiteral("--set takes key=value, not \"%1\"").arg(preset);
        return false;
    }
    const QString key = preset.left(equals);
    const QString text = preset.mid(equals + 1);
    PluginSettings::Kind kind;
    // Serves only as a test that the key exists; the kind it fills in is not read here.
    if (!PluginSettings::kindOf(key, &kind)) {
        // An empty result means no key was close enough to suggest, and the message then lists
        // every setting instead. The texts go into one arg() call together, so a percent sign
        // typed by the user is not replaced in a second pass.
        const QString nearest = PluginSettings::nearest(key);
        *message = nearest.isEmpty()
            ? QStringLiteral("--set %1: the plug-in has no setting \"%2\"; its settings are %3")
                  .arg(preset, key, PluginSettings::keys().join(QStringLiteral(", ")))
            : QStringLiteral("--set %1: the plug-in has no setting \"%2\"; did you mean %3?")
                  .arg(preset, key, nearest);
        return false;
    }
    QVariant value;
    if (!PluginSettings::fromText(key, text, &value)) {
        *message = QStringLiteral("--set %1: %2 takes %3, not \"%4\"")
                       .arg(preset, key, PluginSettings::expected(key), text);
        return false;
    }
    // Reached only after key and value have both been accepted. A key given twice keeps its last
    // value.
    presets->insert(key, value);
    return true;
}

} // namespace

// Gives an empty string for a value outside the four edges instead of reading past the table.
QString PreviewOptions::positionName(Dock::Position position)
{
    const int index = static_cast<int>(position);
    return index >= 0 && index < 4 ? QString::fromLatin1(positionNames[index]) : QString();
}

// The inverse of positionName(). The match is exact and case-sensitive, so "Top" fails, and
// *position is written only on success.
bool PreviewOptions::positionFromName(const QString &name, Dock::Position *position)
{
    for (int index = 0; index < 4; ++index) {
        if (name == QLatin1String(positionNames[index])) {
            *position = static_cast<Dock::Position>(index);
            return true;
        }
    }
    return false;
}

QString PreviewOptions::themeName(Dtk::Gui::DGuiApplicationHelper::ColorType type)
{
    switch (type) {
    case Dtk::Gui::DGuiApplicationHelper::LightType:
        return QStringLiteral("light");
    case Dtk::Gui::DGuiApplicationHelper::DarkType:
        return QStringLiteral("dark");
    // Covers UnknownType, which stands for following the system; themeFromName() relies on this to
    // turn "system" back into UnknownType.
    default:
        return QStringLiteral("system");
    }
}

// Looks for the type whose themeName() equals the name, so the spellings are kept in one place and
// the two functions cannot drift apart. *type is left alone when nothing matches.
bool PreviewOptions::themeFromName(const QString &name,
                                   Dtk::Gui::DGuiApplicationHelper::ColorType *type)
{
    for (const auto candidate :
         { Dtk::Gui::DGuiApplicationHelper::LightType, Dtk::Gui::DGuiApplicationHelper::DarkType,
           Dtk::Gui::DGuiApplicationHelper::UnknownType }) {
        if (name == themeName(candidate)) {
            *type = candidate;
            return true;
        }
    }
    return false;
}

// Lists the places in order of preference: two relative to the program's folder, then the
// system-wide one. defaultPluginPath() depends on both the order and the list never being empty.
QStringList PreviewOptions::defaultPluginCandidates(const QString &applicationDir)
{
    const QString file = QStringLiteral(NIMBET_PLUGIN_FILE_NAME);
    const QDir dir(applicationDir);
    // cleanPath() resolves ".." in the text alone, without looking at the disk: a program in
    // /opt/x/bin gets /opt/x/plugins/ as its first folder.
    return {
        QDir::cleanPath(dir.filePath(QStringLiteral("../plugins/") + file)),
        QDir::cleanPath(dir.filePath(QStringLiteral(NIMBET_PLUGIN_DIR_FROM_BIN "/") + file)),
        QStringLiteral("/usr/lib/dde-dock/plugins/") + file,
    };
}

QString PreviewOptions::defaultPluginPath(const QString &applicationDir)
{
    const QStringList candidates = defaultPluginCandidates(applicationDir);
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // With no file found, the system-wide path is still returned, so the result is never empty but
    // may name a file that does not exist.
    return candidates.last();
}

QString PreviewOptions::helpText(bool withQtOptions)
{
    QCommandLineParser parser;
    setUpParser(&parser, withQtOptions ? QtOptions::Shown : QtOptions::Left);
    return parser.helpText();
}

// Checks everything into a local result and copies it to *options only for Outcome::Run, so a
// failed parse leaves no half-filled options; the one exception is helpWithQtOptions, set for
// Outcome::Help. *message carries the reason for Error and the text to print for Version. The
// first argument is taken to be the program's name and skipped.
PreviewOptions::Outcome PreviewOptions::parse(const QStringList &arguments, PreviewOptions *options,
                                              QString *message)
{
    QCommandLineParser parser;
    setUpParser(&parser, QtOptions::Hidden);
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return Outcome::Error;
    }
    // Tested before any value is checked, so "--size 9999 --help" still shows the help. An unknown
    // option has already failed above, though, and wins over --help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        options->helpWithQtOptions = parser.isSet(QStringLiteral("help-all"));
        return Outcome::Help;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        *message = QStringLiteral("nimbet-preview " NIMBET_VERSION);
        return Outcome::Version;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("unexpected argument \"%1\"")
                       .arg(parser.positionalArguments().constFirst());
        return Outcome::Error;
    }

    // Starts from the class's defaults, which stay wherever an option is not given. For ticks and
    // delayMs a negative number means "not given", which the code below relies on; the user cannot
    // enter one, since readCount() demands at least 0.
    PreviewOptions result;
    result.platformGiven = parser.isSet(QStringLiteral("platform"));
    // Empty when the option is absent; defaultPluginPath() is not consulted here.
    result.pluginPath = parser.value(QStringLiteral("plugin"));
    if (parser.isSet(QStringLiteral("position"))
        && !positionFromName(parser.value(QStringLiteral("position")), &result.position)) {
        *message = QStringLiteral("--position takes top, right, bottom or left, not \"%1\"")
                       .arg(parser.value(QStringLiteral("position")));
        return Outcome::Error;
    }
    if (!readCount(parser, QStringLiteral("size"), 16, 256, &result.dockSize, message))
        return Outcome::Error;
    // Kept apart from the position itself, so that an explicit "--position bottom" can be told
    // from the same edge held as a default.
    result.positionGiven = parser.isSet(QStringLiteral("position"));
    if (parser.isSet(QStringLiteral("theme"))) {
        const QString theme = parser.value(QStringLiteral("theme"));
        if (!themeFromName(theme, &result.theme)) {
            *message = QStringLiteral("--theme takes light, dark or system, not \"%1\"").arg(theme);
            return Outcome::Error;
        }
        result.themeGiven = true;
    }
    result.storePath = parser.value(QStringLiteral("store"));
    // values() returns every occurrence in the order given, where value() would return only the
    // last.
    const QStringList presets = parser.values(QStringLiteral("set"));
    for (const QString &preset : presets) {
        if (!readPreset(preset, &result.presets, message))
            return Outcome::Error;
    }
    result.switchState = parser.isSet(QStringLiteral("switch-state"));

    result.screenshotPath = parser.value(QStringLiteral("screenshot"));
    // "--screenshot=" is set yet has an empty value, which the path alone could not tell from an
    // absent option.
    if (parser.isSet(QStringLiteral("screenshot")) && result.screenshotPath.isEmpty()) {
        *message = QStringLiteral("--screenshot needs a file name");
        return Outcome::Error;
    }
    // The first failing check stops the rest, so *message describes that one. Both upper limits of
    // 3600000 ms are one hour.
    if (!readCount(parser, QStringLiteral("ticks"), 0, 100000, &result.ticks, message)
        || !readCount(parser, QStringLiteral("delay"), 0, 3600000, &result.delayMs, message)
        || !readCount(parser, QStringLiteral("timeout"), 1, 3600000, &result.timeoutMs, message))
        return Outcome::Error;
    result.withTooltip = parser.isSet(QStringLiteral("with-tooltip"));
    if (!result.takesScreenshot()) {
        // Asks whether the option was given, not what it holds, so even "--ticks 0" is refused
        // without --screenshot.
        for (const char *name : { "ticks", "delay", "timeout", "with-tooltip" }) {
            if (parser.isSet(QString::fromLatin1(name))) {
                *message
                    = QStringLiteral("--%1 only goes with --screenshot").arg(QLatin1String(name));
                return Outcome::Error;
            }
        }
    } else if (result.ticks < 0 && result.delayMs < 0) {
        // Applies only when neither was given. "--delay 500" alone skips this and ends with 0
        // ticks and 500 ms, while an explicit "--ticks 0" stays 0.
        result.ticks = 3;
    }
    // The "not given" marks become plain zeros only now; done any earlier, the choice of the
    // default 3 above could no longer be made.
    if (result.ticks < 0)
        result.ticks = 0;
    if (result.delayMs < 0)
        result.delayMs = 0;

    result.recordPath = parser.value(QStringLiteral("record"));
    result.replayPath = parser.value(QStringLiteral("replay"));
    for (const char *name : { "record", "replay" }) {
        if (parser.isSet(QString::fromLatin1(name))
            && parser.value(QString::fromLatin1(name)).isEmpty()) {
            *message = QStringLiteral("--%1 needs a folder").arg(QLatin1String(name));
            return Outcome::Error;
        }
    }
    // The range, up to one day, is checked before the pairing with --record, so "--seconds 0" on
    // its own is reported as out of range.
    if (!readCount(parser, QStringLiteral("seconds"), 1, 86400, &result.recordSeconds, message))
        return Outcome::Error;
    if (parser.isSet(QStringLiteral("seconds")) && !result.records()) {
        *message = QStringLiteral("--seconds only goes with --record");
        return Outcome::Error;
    }
    // Recording a replay would copy this machine's files beside figures
    // that are not this machine's.
    if (result.records() && (result.replays() || result.takesScreenshot())) {
        *message = QStringLiteral("--record goes with neither --replay nor --screenshot");
        return Outcome::Error;
    }

    *options = result;
    return Outcome::Run;
}
