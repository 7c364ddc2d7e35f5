// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>

class Ui_AboutDialog;

// Names the plug-in, its version and author, and links to its pages.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

private slots:
    // Connected by name to the buttons of the same object names.
    void on_giteePushButton_clicked();
    void on_githubPushButton_clicked();
    void on_blogPushButton_clicked();

private:
    Ui_AboutDialog *ui;
};

#endif // ABOUTDIALOG_H
