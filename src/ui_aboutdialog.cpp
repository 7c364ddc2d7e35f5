// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui_aboutdialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

// NIMBET_AUTHOR is a build setting (src/CMakeLists.txt).

namespace {

// Screen readers, and the dock's accessibility factory, which logs a warning
// for every widget it is asked about without a name, know a widget by its
// accessible name. Qt asks at a widget's first text, so each widget is named,
// by the text it shows, just before it shows it.
template<typename W>
void showText(W *widget, const QString &text)
{
    widget->setAccessibleName(text);
    widget->setText(text);
}

} // namespace

void Ui_AboutDialog::setupUi(QDialog *AboutDialog)
{
    if (AboutDialog->objectName().isEmpty())
        AboutDialog->setObjectName(QString::fromUtf8("AboutDialog"));
    // By its heading: its title says only "Dialog".
    AboutDialog->setAccessibleName(tr("Nimbet（托盘插件）"));
    AboutDialog->resize(400, 300);
    AboutDialog->setMinimumSize(QSize(400, 300));
    AboutDialog->setMaximumSize(QSize(400, 300));

    buttonBox = new QDialogButtonBox(AboutDialog);
    buttonBox->setObjectName(QString::fromUtf8("buttonBox"));
    buttonBox->setGeometry(QRect(200, 240, 171, 32));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    label = new QLabel(AboutDialog);
    label->setObjectName(QString::fromUtf8("label"));
    label->setGeometry(QRect(10, 30, 381, 51));
    label->setMinimumSize(QSize(0, 0));
    label->setMaximumSize(QSize(381, 51));
    label->setStyleSheet(QString::fromUtf8("font: 70 15pt \"Noto Sans CJK SC\";"));
    label->setAlignment(Qt::AlignCenter);
    label_2 = new QLabel(AboutDialog);
    label_2->setObjectName(QString::fromUtf8("label_2"));
    label_2->setGeometry(QRect(140, 80, 131, 31));
    giteePushButton = new QPushButton(AboutDialog);
    giteePushButton->setObjectName(QString::fromUtf8("giteePushButton"));
    giteePushButton->setGeometry(QRect(160, 180, 91, 36));
    githubPushButton = new QPushButton(AboutDialog);
    githubPushButton->setObjectName(QString::fromUtf8("githubPushButton"));
    githubPushButton->setGeometry(QRect(270, 180, 91, 36));
    label_3 = new QLabel(AboutDialog);
    label_3->setObjectName(QString::fromUtf8("label_3"));
    label_3->setGeometry(QRect(150, 110, 131, 31));
    blogPushButton = new QPushButton(AboutDialog);
    blogPushButton->setObjectName(QString::fromUtf8("blogPushButton"));
    blogPushButton->setGeometry(QRect(50, 180, 91, 36));

    retranslateUi(AboutDialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, AboutDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, AboutDialog, &QDialog::reject);

    QMetaObject::connectSlotsByName(AboutDialog);
}

void Ui_AboutDialog::retranslateUi(QDialog *AboutDialog)
{
    AboutDialog->setAccessibleName(tr("Nimbet（托盘插件）"));
    AboutDialog->setWindowTitle(tr("Dialog"));
    showText(label, tr("Nimbet（托盘插件）"));
    showText(label_2, tr("版本号：20220902"));
    showText(giteePushButton, tr("gitee主页"));
    showText(githubPushButton, tr("github主页"));
    // The name is a build setting, so it is kept out of the text to translate.
    showText(label_3, tr("作者：%1").arg(QStringLiteral(NIMBET_AUTHOR)));
    showText(blogPushButton, tr("个人博客"));

    // The button box by its buttons, whose texts the platform's theme gives;
    // Qt asks about it only once it is shown.
    QStringList buttonTexts;
    const QList<QAbstractButton *> buttons = buttonBox->buttons();
    for (QAbstractButton *button : buttons)
        buttonTexts << button->text();
    buttonBox->setAccessibleName(buttonTexts.join(QLatin1Char(' ')));
}
