// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which translation a user's languages bring up, and the Linguist files of
// the tree: complete, and keeping every number and placeholder of the
// original.
#include "translation.h"

#include <QDir>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The original comes first and has no file of its own, so the tests below take mid(1) or size() -
// 1 for the files. The others stand in the order in which Translation::languages() has to list
// them.
const QStringList shipped { "zh_CN", "de", "en", "es", "fr", "ja", "ko", "pt_BR", "ru", "zh_TW" };

// One message of a Linguist file, with the name of the context it stands in.
struct Message
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    // True if the translation element has no type attribute; "unfinished" and any other type count
    // as not finished.
    bool finished;
};

// Reads the file in one pass and collects a message when its translation element comes. A file
// that cannot be opened or is not well-formed gives an empty list, which linguistFiles() rejects;
// language may have been set by then.
QList<Message> readTs(const QString &path, QString *language)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            *language = xml.attributes().value(QStringLiteral("language")).toString();
        } else if (name == QLatin1String("name")) {
            // Stands once at the head of a context and holds for the messages after it, until the
            // next name.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts afresh, because the comment element is optional: without this a message that
            // has none would keep the comment of the one before.
            message = { context, QString(), QString(), QString(), true };
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // Read before readElementText(), which moves the reader on to the end of the element,
            // where these attributes are gone.
            const auto type = xml.attributes().value(QStringLiteral("type"));
            message.finished = type.isEmpty();
            // Child elements are an error to readElementText(), so a translation with plural forms
            // would make the whole file read as empty.
            message.translation = xml.readElementText();
            messages << message;
        }
    }
    // What was read before an error is dropped, so that half a file is not taken for a short one.
    return xml.hasError() ? QList<Message>() : messages;
}

// Numbers and placeholders, in their order.
QStringList fixedParts(const QString &text)
{
    // The placeholder is tried first, so "%1 of 20" gives "%1" and "20", not "1" and "20". As
    // order counts, a translation that swaps %1 and %2 differs from its source, and so does one
    // that writes a number as a word.
    static const QRegularExpression pattern(QStringLiteral("%\\d+|\\d+"));
    QStringList parts;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext())
        parts << it.next().captured();
    return parts;
}

} // namespace

// Goes from the rule to the files: the choice from a list of languages, the translations embedded
// in the build, installing and removing them in the application, and last the Linguist sources on
// disk.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void embedded();
    void installAndRemove();
    void linguistFiles_data();
    void linguistFiles();
};

void TestTranslation::choose_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("chosen");

    // As QLocale::uiLanguages() lists them, under Qt 5 and Qt 6.
    QTest::newRow("German") << QStringList { "de-DE", "de", "de-Latn-DE" } << "de";
    QTest::newRow("German, Qt 6 order") << QStringList { "de-DE", "de-Latn-DE", "de" } << "de";
    // No plain "de" in this list: the choice has to drop the country by itself to reach the German
    // file.
    QTest::newRow("Austrian German") << QStringList { "de-AT", "de-Latn-AT" } << "de";
    QTest::newRow("British English") << QStringList { "en-GB", "en", "en-Latn-GB" } << "en";
    QTest::newRow("the original") << QStringList { "zh-CN", "zh", "zh-Hans-CN" } << "zh_CN";
    QTest::newRow("Chinese of Singapore") << QStringList { "zh-SG", "zh-Hans-SG" } << "zh_CN";
    // There is no file for Hong Kong; the script decides. Hant leads to zh_TW, as Hans leads to
    // zh_CN for Singapore above.
    QTest::newRow("Chinese of Hong Kong") << QStringList { "zh-HK", "zh-Hant-HK" } << "zh_TW";
    QTest::newRow("Traditional Chinese") << QStringList { "zh-TW", "zh-Hant-TW" } << "zh_TW";
    QTest::newRow("Brazilian Portuguese") << QStringList { "pt-BR", "pt" } << "pt_BR";
    // A file for another country still serves if it is the language's only one.
    QTest::newRow("Portuguese of Portugal") << QStringList { "pt-PT", "pt-Latn-PT" } << "pt_BR";
    QTest::newRow("Mexican Spanish") << QStringList { "es-MX", "es-Latn-MX" } << "es";
    // LANGUAGE=it:de:en: the first language named that there is a file for.
    QTest::newRow("chain past a missing language")
        << QStringList { "it", "it-IT", "de", "de-DE", "en", "en-US" } << "de";
    // The original counts as a match though it has no file, so the English further on is not
    // reached.
    QTest::newRow("chain to the original")
        << QStringList { "it", "zh-CN", "zh", "en", "en-US" } << "zh_CN";
    // A language's own variants first: de_AT before the French after it.
    QTest::newRow("variant before the next language")
        << QStringList { "de-AT", "de-Latn-AT", "fr", "fr-FR" } << "de";
    // An empty result means that nothing fits. Falling back to the original is left to install(),
    // as installAndRemove() shows with "it".
    QTest::newRow("no language fits") << QStringList { "it-IT", "it" } << QString();
    QTest::newRow("C locale") << QStringList { "C" } << QString();
    QTest::newRow("nothing") << QStringList() << QString();
}

void TestTranslation::choose()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, chosen);
    QCOMPARE(Translation::choose(uiLanguages, shipped), chosen);
}

void TestTranslation::embedded()
{
    // The build embeds a file for every one in the tree, each holding the
    // plug-in's texts and nothing of anybody else's.
    const Translation translation(QStringLiteral(":/nimbet/translations"), QStringLiteral("nimbet"),
                                  QStringLiteral("zh_CN"));
    QStringList languages = translation.languages();
    // The original leads the list and is taken off, since the loop below loads a file for each
    // name left.
    QCOMPARE(languages.takeFirst(), QStringLiteral("zh_CN"));
    QStringList expected = shipped.mid(1);
    QCOMPARE(languages, expected);
    for (const QString &language : qAsConst(languages)) {
        // Loaded but not installed, so the lookups below ask this one file and no other
        // translator.
        QTranslator file;
        QVERIFY(file.load(translation.fileName(language)));
        QVERIFY(!file.translate("NimbetPlugin", "设置").isEmpty());
        // Once installed, the plug-in's translator is asked before the host's, so a Qt text in
        // this file would replace the host's own.
        QVERIFY(file.translate("QPlatformTheme", "Cancel").isEmpty());
    }
}

void TestTranslation::installAndRemove()
{
    {
        Translation translation(QStringLiteral(":/nimbet/translations"), QStringLiteral("nimbet"),
                                QStringLiteral("zh_CN"));
        QCOMPARE(translation.install({ "fr-FR", "fr" }), QStringLiteral("fr"));
        QCOMPARE(QCoreApplication::translate("NimbetPlugin", "设置"), QStringLiteral("Paramètres"));
        // Installed again: the new one replaces the old.
        QCOMPARE(translation.install({ "de" }), QStringLiteral("de"));
        QCOMPARE(QCoreApplication::translate("NimbetPlugin", "设置"),
                 QStringLiteral("Einstellungen"));
        // No file fits, so the original is named and the German must be gone: the lookup gives the
        // source text again.
        QCOMPARE(translation.install({ "it" }), QStringLiteral("zh_CN"));
        QCOMPARE(QCoreApplication::translate("NimbetPlugin", "设置"), QStringLiteral("设置"));
        // Leaves a translation installed at the end of the block, so that the check after it tests
        // the destructor. Straight after "it" it would pass with nothing to remove.
        QCOMPARE(translation.install({ "ko" }), QStringLiteral("ko"));
    }
    QCOMPARE(QCoreApplication::translate("NimbetPlugin", "设置"), QStringLiteral("设置"));
}

void TestTranslation::linguistFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reference"); // a complete file of the same texts
    const QDir folder(QStringLiteral(NIMBET_TRANSLATIONS_DIR));
    // The underscore keeps the preview's files out: "nimbet-preview_de.ts" does not match this
    // pattern.
    const QStringList plugin = folder.entryList({ QStringLiteral("nimbet_*.ts") }, QDir::Files);
    QCOMPARE(plugin.size(), shipped.size() - 1);
    // The English file is its own reference, so the size and source comparisons say nothing about
    // it; the checks of its translations still do.
    for (const QString &file : plugin)
        QTest::newRow(qPrintable(file)) << folder.filePath(file) << folder.filePath("nimbet_en.ts");
    // The preview's, whose original is English.
    const QStringList preview
        = folder.entryList({ QStringLiteral("nimbet-preview_*.ts") }, QDir::Files);
    // This file is the reference for all of the preview's, so it has to exist before the rows are
    // made.
    QVERIFY(preview.contains(QStringLiteral("nimbet-preview_zh_CN.ts")));
    for (const QString &file : preview)
        QTest::newRow(qPrintable(file))
            << folder.filePath(file) << folder.filePath("nimbet-preview_zh_CN.ts");
}

void TestTranslation::linguistFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, reference);
    QString language;
    const QList<Message> messages = readTs(path, &language);
    QVERIFY(!messages.isEmpty());
    // The language named inside the file must be the one in its name: "pt_BR" fits
    // nimbet_pt_BR.ts.
    QVERIFY(QFileInfo(path).baseName().endsWith(QLatin1Char('_') + language));
    QString referenceLanguage;
    const QList<Message> complete = readTs(reference, &referenceLanguage);
    // Must come before the loop, which uses one index for both lists. It also catches a reference
    // that could not be read, as that list is empty and this one is not.
    QCOMPARE(messages.size(), complete.size());
    for (int i = 0; i < messages.size(); ++i) {
        const Message &message = messages[i];
        const QString what = message.context + QLatin1Char(' ') + message.source;
        // Compared position by position, so the same messages in another order fail as well.
        QCOMPARE(message.source, complete[i].source);
        QCOMPARE(message.comment, complete[i].comment);
        QVERIFY2(message.finished, qPrintable(what));
        QVERIFY2(!message.translation.trimmed().isEmpty(), qPrintable(what));
        QCOMPARE(fixedParts(message.translation), fixedParts(message.source));
    }
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
