// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "aboutdialog.h"

#include "ui_aboutdialog.h"

#include <QDesktopServices>
#include <QUrl>

// NIMBET_GITEE_URL, NIMBET_GITHUB_URL and NIMBET_BLOG_URL are build settings
// (src/CMakeLists.txt).

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_AboutDialog)
{
    ui->setupUi(this);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

// Whether a browser opened the page is not the dialog's concern.
void AboutDialog::on_giteePushButton_clicked()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(NIMBET_GITEE_URL), QUrl::TolerantMode));
}

void AboutDialog::on_githubPushButton_clicked()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(NIMBET_GITHUB_URL), QUrl::TolerantMode));
}

void AboutDialog::on_blogPushButton_clicked()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(NIMBET_BLOG_URL), QUrl::TolerantMode));
}
