// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Marks every text looked up in one translation context, so that a text set
// without the translation lookup, or looked up in another context, shows.
#ifndef MARKINGTRANSLATOR_H
#define MARKINGTRANSLATOR_H

#include <QTranslator>

class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context)
        : context(context)
    { }
    bool isEmpty() const override { return false; }
    QString translate(const char *lookupContext, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(n);
        Q_UNUSED(disambiguation);
        if (qstrcmp(lookupContext, context) != 0)
            return QString();
        return QStringLiteral("«") + QString::fromUtf8(sourceText) + QStringLiteral("»");
    }

private:
    const char *context;
};

#endif // MARKINGTRANSLATOR_H
