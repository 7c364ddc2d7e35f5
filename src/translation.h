// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One component's own texts in the language its user reads. The build
// compiles the component's Qt Linguist files and embeds them as resources
// (cmake/NimbetTranslations.cmake); this picks one from the languages the
// user named, in their order, and installs it on the application for as long
// as it lives. A host that loads the component keeps its own translators: the
// files hold only the component's contexts.
#ifndef TRANSLATION_H
#define TRANSLATION_H

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

class Translation
{
public:
    // `folder` holds files named `name`_<language>.qm; `sourceLanguage` is the
    // language the texts are written in, which needs no file.
    Translation(const QString &folder, const QString &name, const QString &sourceLanguage);
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;
    ~Translation();

    // Installs the translation for the first of `uiLanguages` (as
    // QLocale::uiLanguages() gives them) that one fits, replacing the one
    // installed before. Returns the language whose texts now show: the
    // source language when it fits first or when none fits.
    QString install(const QStringList &uiLanguages);
    // Removes the installed translation, if any, while there is an
    // application to remove it from.
    void uninstall();

    // The languages there is a file for, and the source language.
    QStringList languages() const;
    QString fileName(const QString &language) const;

    // The first of `uiLanguages` that one of `languages` fits, as gettext
    // would take it: the name as given, then less and less specific ("de_AT",
    // "de"), then the same language in the same script of any country (zh_HK
    // reads zh_TW, pt_PT reads pt_BR), before the next language named. Empty
    // when none fits.
    static QString choose(const QStringList &uiLanguages, const QStringList &languages);

private:
    const QString folder;
    const QString name;
    const QString sourceLanguage;
    std::unique_ptr<QTranslator> translator;
};

#endif // TRANSLATION_H
