// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary custom words in the item's text labels, and arbitrary sample
// texts: the labels are built by four chained substitutions, so a word may
// hold place markers of its own. Nothing may crash, and words without place
// markers must come out exactly as typed.
#include "mainwidget.h"

#include <QApplication>
#include <QLabel>

#include <cstdlib>

namespace {

QApplication *app = nullptr;

void check(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    app = new QApplication(argc, argv);
    return 0;
}

// The input is up to eight fields separated by 0x01 bytes: the four custom
// words, then the CPU, memory, upload and download texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QStringList fields = text.split(QChar(0x01));
    while (fields.size() < 8)
        fields.append(QString());

    Settings settings;
    settings.insert(QStringLiteral("chartModeCheckBox"), 0);
    settings.insert(QStringLiteral("displayContentComboBox"), 2);
    settings.insert(QStringLiteral("fontSizeSpinBox"), 9);
    settings.insert(QStringLiteral("cpuDiyWordLineEdit"), fields.at(0));
    settings.insert(QStringLiteral("memDiyWordLineEdit"), fields.at(1));
    settings.insert(QStringLiteral("upNetspeedDiyWordLineEdit"), fields.at(2));
    settings.insert(QStringLiteral("downNetspeedDiyWordLineEdit"), fields.at(3));
    Info info;
    info.cpuText = fields.at(4);
    info.memText = fields.at(5);
    info.upText = fields.at(6);
    info.downText = fields.at(7);

    MainWidget widget(settings, Dock::Bottom);
    widget.updateData(info, Dock::Bottom, settings);
    const QList<QLabel *> labels = widget.findChildren<QLabel *>();
    check(labels.size() == 2);

    bool markers = false;
    for (int i = 0; i < 8; ++i)
        markers = markers || fields.at(i).contains(QLatin1Char('%'));
    if (!markers) {
        check(labels.at(0)->text()
              == fields.at(0) + fields.at(4) + QLatin1Char('\n') + fields.at(1) + fields.at(5));
        check(labels.at(1)->text()
              == fields.at(2) + fields.at(6) + QStringLiteral("/s\n") + fields.at(3) + fields.at(7)
                  + QStringLiteral("/s"));
    }
    return 0;
}
