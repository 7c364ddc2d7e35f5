// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace {

// QLocale names languages with hyphens ("de-AT", "zh-Hant-HK"), the files
// with underscores.
QString underscored(QString name)
{
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

// Ignores case but returns the spelling found in the list, because install() builds the file name
// from it. Empty when nothing matches.
QString match(const QString &candidate, const QStringList &languages)
{
    for (const QString &language : languages) {
        if (language.compare(candidate, Qt::CaseInsensitive) == 0)
            return language;
    }
    return QString();
}

} // namespace

Translation::Translation(const QString &folder, const QString &name, const QString &sourceLanguage)
    : folder(folder)
    , name(name)
    , sourceLanguage(sourceLanguage)
{ }

Translation::~Translation()
{
    uninstall();
}

QString Translation::choose(const QStringList &uiLanguages, const QStringList &languages)
{
    for (const QString &uiLanguage : uiLanguages) {
        QString candidate = underscored(uiLanguage);
        // With "zh_Hant_HK" this tries "zh_Hant_HK", "zh_Hant", then "zh".
        for (;;) {
            const QString found = match(candidate, languages);
            if (!found.isEmpty())
                return found;
            const int cut = candidate.lastIndexOf(QLatin1Char('_'));
            // No underscore left gives -1; a leading one gives 0, and cutting there would leave an
            // empty candidate.
            if (cut <= 0)
                break;
            candidate.truncate(cut);
        }
        const QLocale locale(underscored(uiLanguage));
        // QLocale falls back to the C locale for a name it can't read, which says nothing about a
        // related language.
        if (locale.language() == QLocale::C)
            continue;
        // The language and script as written where they are most used.
        QString nearest = QLocale(locale.language(), locale.script(), QLocale::AnyCountry).name();
        QString found = match(nearest, languages);
        if (found.isEmpty())
            found = match(nearest.section(QLatin1Char('_'), 0, 0), languages);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QStringList Translation::languages() const
{
    // Listed even without a file, so that choose() can stop at it before reaching a translated
    // language named later.
    QStringList found { sourceLanguage };
    const QString prefix = name + QLatin1Char('_');
    const QStringList files
        = QDir(folder).entryList({ prefix + QStringLiteral("*.qm") }, QDir::Files, QDir::Name);
    // Drops the prefix and the three characters of ".qm": with the prefix "app_", "app_de_AT.qm"
    // gives 12 - 4 - 3 = 5 characters, "de_AT".
    for (const QString &file : files)
        found << file.mid(prefix.size(), file.size() - prefix.size() - 3);
    return found;
}

QString Translation::fileName(const QString &language) const
{
    return QStringLiteral("%1/%2_%3.qm").arg(folder, name, language);
}

QString Translation::install(const QStringList &uiLanguages)
{
    // Comes before any early return, so that returning the source language is true even when an
    // older translation was installed.
    uninstall();
    const QString language = choose(uiLanguages, languages());
    if (language.isEmpty() || language == sourceLanguage)
        return sourceLanguage;
    auto loaded = std::make_unique<QTranslator>();
    // A file that fails to load ends in the source language; the next language named isn't tried.
    if (!loaded->load(fileName(language)) || !QCoreApplication::instance())
        return sourceLanguage;
    // The application keeps only a pointer, so the member must own the translator until
    // uninstall(). Moving the unique_ptr leaves the object's address unchanged.
    QCoreApplication::installTranslator(loaded.get());
    translator = std::move(loaded);
    return language;
}

void Translation::uninstall()
{
    if (!translator)
        return;
    // The application's list of translators goes with the application; a
    // QTranslator deleted after it asks for no application either.
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}
