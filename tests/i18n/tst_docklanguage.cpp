// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The built module in the language the dock runs in, loaded as the dock loads
// it. Each run of this test has the locale variables its CMake file gives it
// (LANG, LC_ALL, LANGUAGE) and NIMBET_EXPECTED_LANGUAGE, the translation
// that the user's languages, in their order, should bring up. The host has a
// translator of its own for the same language, as the dock has, and both
// must apply.
#include "../dialogs/formtable.h"
#include "dockhost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

namespace {

// The one item key: it is passed to itemWidget, itemContextMenu and invokedMenuItem, and
// menuAndName checks that pluginName() gives the same string in whatever language the run has.
const QString key = QStringLiteral("nimbet");

// What one language should show. The menu texts stand in the order of the ids refresh, open,
// setting, about; hostTextsStay takes index 2, the settings entry, so the order must stay.
struct Expected
{
    QStringList menu;
    QString displayName;
    QString settingsTitle;
    QString aboutTitle;
    QString fontSizeSuffix;
    QString widthSuffix;
};

// Any language without a branch here gets the Chinese texts at the end, not an error. A run for a
// further translation, say "fr", needs its own branch first, or it is compared with the original.
Expected expected(const QString &language)
{
    if (language == QLatin1String("en"))
        return { { "Refresh", "Open System Monitor", "Settings", "About" },
                 "Monitor",
                 "System Monitor Plug-in Settings",
                 "About Nimbet",
                 " pt",
                 " px" };
    if (language == QLatin1String("de"))
        return { { "Aktualisieren", "Systemmonitor öffnen", "Einstellungen", "Über" },
                 "Monitor",
                 "Einstellungen des Systemmonitor-Plugins",
                 "Über Nimbet",
                 " pt",
                 " px" };
    if (language == QLatin1String("zh_TW"))
        return { { "重新整理", "開啟系統監視器", "設定", "關於" },
                 "監視器",
                 "系統監控外掛設定",
                 "關於 Nimbet",
                 "pt",
                 "px" };
    // The original.
    return { { "刷新", "打开系统监视器", "设置", "关于" },
             "监视器",
             "系统监控插件设置",
             "Dialog",
             "px",
             "px" };
}

// The host's own texts, as the dock's translations would give them: one of
// its own, and Qt's button texts, which the dock takes from Qt's files.
class HostTranslator : public QTranslator
{
public:
    // QTranslator reports itself empty while it has no file loaded, and installTranslator()
    // returns false for an empty one. Without this override the check in initTestCase would fail.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "DockHost") == 0 && qstrcmp(sourceText, "Dock") == 0)
            return QStringLiteral("The host's dock");
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(sourceText, "Cancel") == 0)
            return QStringLiteral("The host's cancel");
        // A null string means "not mine", and Qt goes on to the next installed translator. An
        // empty but non-null string would end the search there and blank the plug-in's texts.
        return QString();
    }
};

// With no translator that knows it, the lookup gives the source text back: "Dock" then, "The
// host's dock" while hostTranslator is installed. The two differ, so a lost translator shows.
QString hostText()
{
    return QCoreApplication::translate("DockHost", "Dock");
}

// Picks the accessor by the exact class name, which is what makes the static casts valid. A
// subclass or a kind not named here gives an empty string, so a text expected of it fails the
// comparison. The widget must not be null.
QString shownText(QWidget *widget)
{
    const QByteArray kind = widget->metaObject()->className();
    if (kind == "QLabel")
        return static_cast<QLabel *>(widget)->text();
    if (kind == "QPushButton" || kind == "QCheckBox")
        return static_cast<QAbstractButton *>(widget)->text();
    if (kind == "QGroupBox")
        return static_cast<QGroupBox *>(widget)->title();
    if (kind == "QSpinBox")
        return static_cast<QSpinBox *>(widget)->suffix();
    if (kind == "QLineEdit")
        return static_cast<QLineEdit *>(widget)->text();
    // Combo boxes and tab widgets have several texts, joined with a bar: entries A and B give
    // "A|B". The form table has to write such rows the same way, since originalByteForByte
    // compares this string with the row's text.
    QStringList parts;
    if (kind == "QComboBox") {
        auto *box = static_cast<QComboBox *>(widget);
        for (int i = 0; i < box->count(); ++i)
            parts << box->itemText(i);
    } else if (kind == "QTabWidget") {
        auto *tabs = static_cast<QTabWidget *>(widget);
        for (int i = 0; i < tabs->count(); ++i)
            parts << tabs->tabText(i);
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Each test function gets a new host with a newly loaded plug-in from init(), while the expected
// language and the host's translator are set once and last the whole run. The dialogs are reached
// as a user would, through the menu ids, and then looked for below the plug-in's item widget.
class TestDockLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuAndName();
    void originalByteForByte();
    void dialogs();
    void hostTextsStay();

private:
    QDialog *dialogOf(const char *className) const;

    QString language;
    // A member rather than part of the host, so that it is still installed after host.reset(),
    // when hostTextsStay asks for the host's text again.
    HostTranslator hostTranslator;
    std::unique_ptr<DockHost> host;
    // Borrowed from the host that loaded it and not cleared by host.reset(); use it only between
    // init() and that reset.
    HostAbi::PluginItem *plugin = nullptr;
};

void TestDockLanguage::initTestCase()
{
    language = qEnvironmentVariable("NIMBET_EXPECTED_LANGUAGE");
    QVERIFY2(!language.isEmpty(), "run with NIMBET_EXPECTED_LANGUAGE");
    // Installed before any plug-in is loaded. Qt asks the translator installed last first, so the
    // plug-in's stands in front of this one, the order in which it could hide the host's texts.
    QVERIFY(QCoreApplication::installTranslator(&hostTranslator));
    QCOMPARE(hostText(), QStringLiteral("The host's dock"));
}

void TestDockLanguage::init()
{
    host.reset(new DockHost);
    plugin = host->load();
    // On a failed load this returns before the null plug-in is used, with the loader's reason in
    // the message.
    QVERIFY2(plugin, qPrintable(host->loader().errorString()));
    plugin->init(host.get());
}

void TestDockLanguage::cleanup()
{
    // Does nothing after hostTextsStay, which has already reset the host.
    host.reset();
    // No event loop runs between the test functions, so objects given to deleteLater() would live
    // on into the next one unless their deletion is delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Compares class names because the dialogs' types come from a module loaded at run time. Gives the
// first match, or null if no such dialog has been opened; the settings and the about dialog may
// exist side by side.
QDialog *TestDockLanguage::dialogOf(const char *className) const
{
    const QList<QDialog *> dialogs = plugin->itemWidget(key)->findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        if (qstrcmp(dialog->metaObject()->className(), className) == 0)
            return dialog;
    }
    return nullptr;
}

void TestDockLanguage::menuAndName()
{
    const QJsonObject menu
        = QJsonDocument::fromJson(plugin->itemContextMenu(key).toUtf8()).object();
    // Filled in step, so that ids and texts at one index belong to one entry. A menu that is not
    // valid JSON leaves both empty and fails at the ids.
    QStringList ids;
    QStringList texts;
    const QJsonArray items = menu.value(QStringLiteral("items")).toArray();
    for (const QJsonValue &entry : items) {
        ids << entry.toObject().value(QStringLiteral("itemId")).toString();
        texts << entry.toObject().value(QStringLiteral("itemText")).toString();
    }
    // The ids are what the dock sends back: never translated.
    QCOMPARE(ids, QStringList({ "refresh", "open", "setting", "about" }));
    QCOMPARE(texts, expected(language).menu);
    QCOMPARE(plugin->pluginDisplayName(), expected(language).displayName);
    QCOMPARE(plugin->pluginName(), key);
}

void TestDockLanguage::originalByteForByte()
{
    if (language != QLatin1String("zh_CN"))
        QSKIP("the original shows only where no translation fits");
    // Compared as text, not as parsed JSON, so indentation, key order and the final line break
    // count too.
    const QByteArray menu = "{\n"
                            "    \"checkableMenu\": false,\n"
                            "    \"items\": [\n"
                            "        {\n"
                            "            \"isActive\": true,\n"
                            "            \"itemId\": \"refresh\",\n"
                            "            \"itemText\": \"刷新\"\n"
                            "        },\n"
                            "        {\n"
                            "            \"isActive\": true,\n"
                            "            \"itemId\": \"open\",\n"
                            "            \"itemText\": \"打开系统监视器\"\n"
                            "        },\n"
                            "        {\n"
                            "            \"isActive\": true,\n"
                            "            \"itemId\": \"setting\",\n"
                            "            \"itemText\": \"设置\"\n"
                            "        },\n"
                            "        {\n"
                            "            \"isActive\": true,\n"
                            "            \"itemId\": \"about\",\n"
                            "            \"itemText\": \"关于\"\n"
                            "        }\n"
                            "    ],\n"
                            "    \"singleCheck\": false\n"
                            "}\n";
    QCOMPARE(plugin->itemContextMenu(key).toUtf8(), menu);

    // Every text of the settings form, as the form was made. Opened with
    // the plug-in's settings, the line edits show the stored captions.
    plugin->invokedMenuItem(key, QStringLiteral("setting"), false);
    QDialog *settings = dialogOf("pluginSettingDialog");
    QVERIFY(settings);
    int compared = 0;
    for (const Form::Widget &row : Form::widgets) {
        // A row without a text has nothing to compare, and a line edit shows a stored caption
        // instead of the form's text.
        if (!*row.text || qstrcmp(row.className, "QLineEdit") == 0)
            continue;
        QWidget *widget = settings->findChild<QWidget *>(QString::fromUtf8(row.name));
        QVERIFY2(widget, row.name);
        QCOMPARE(shownText(widget).toUtf8(), QByteArray(row.text));
        ++compared;
    }
    // Keeps the loop from passing by skipping: were the table's texts lost, no comparison would
    // fail, but the count would stay at 60 or below.
    QVERIFY(compared > 60);

    plugin->invokedMenuItem(key, QStringLiteral("about"), false);
    QDialog *about = dialogOf("AboutDialog");
    QVERIFY(about);
    // Object names in the about dialog, each with the text it shows. The author comes from a macro
    // of the build, joined to the literal before it.
    const QList<QPair<const char *, QString>> texts {
        { "label", QStringLiteral("Nimbet（托盘插件）") },
        { "label_2", QStringLiteral("版本号：20220902") },
        { "giteePushButton", QStringLiteral("gitee主页") },
        { "githubPushButton", QStringLiteral("github主页") },
        { "label_3", QStringLiteral("作者：" NIMBET_AUTHOR) },
        { "blogPushButton", QStringLiteral("个人博客") },
    };
    for (const auto &text : texts)
        QCOMPARE(shownText(about->findChild<QWidget *>(text.first)).toUtf8(), text.second.toUtf8());
}

void TestDockLanguage::dialogs()
{
    const Expected texts = expected(language);
    plugin->invokedMenuItem(key, QStringLiteral("setting"), false);
    QDialog *settings = dialogOf("pluginSettingDialog");
    QVERIFY(settings);
    // A run in German expects "Einstellungen des Systemmonitor-Plugins" here, then " pt" and " px"
    // with their leading space; the original has "px" for both suffixes.
    QCOMPARE(settings->windowTitle(), texts.settingsTitle);
    // The font size is in points, the chart's width in pixels, whatever one
    // text of the original names both.
    QCOMPARE(settings->findChild<QSpinBox *>(QStringLiteral("fontSizeSpinBox"))->suffix(),
             texts.fontSizeSuffix);
    QCOMPARE(settings->findChild<QSpinBox *>(QStringLiteral("cpuWidthSpinBox"))->suffix(),
             texts.widthSuffix);
    plugin->invokedMenuItem(key, QStringLiteral("about"), false);
    QDialog *about = dialogOf("AboutDialog");
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), texts.aboutTitle);
}

void TestDockLanguage::hostTextsStay()
{
    // With the plug-in's translation installed, the host's still applies, to
    // the host's texts and to Qt's own in the plug-in's dialog.
    QCOMPARE(hostText(), QStringLiteral("The host's dock"));
    plugin->invokedMenuItem(key, QStringLiteral("setting"), false);
    QDialog *settings = dialogOf("pluginSettingDialog");
    QVERIFY(settings);
    // The Cancel button's text is Qt's own, looked up in the context QPlatformTheme, which
    // hostTranslator answers. A plug-in translation with that text in it would be asked first and
    // win.
    auto *box = settings->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("The host's cancel"));
    // Shows that the plug-in's translation is in force at the same moment; otherwise the host's
    // texts would stay for the trivial reason that nothing competes with them.
    QCOMPARE(plugin->itemContextMenu(key).contains(expected(language).menu.at(2)), true);

    // Gone with the plug-in: the host's texts stay, the plug-in's are no
    // longer looked up.
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(hostText(), QStringLiteral("The host's dock"));
    // A lookup that finds nothing returns its source text. In a German run "Einstellungen" here
    // would mean that the plug-in's translator outlived it.
    QCOMPARE(QCoreApplication::translate("NimbetPlugin", "设置"), QStringLiteral("设置"));
    QCOMPARE(QCoreApplication::translate("pluginSettingDialog", "系统监控插件设置"),
             QStringLiteral("系统监控插件设置"));
}

QTEST_MAIN(TestDockLanguage)
#include "tst_docklanguage.moc"
