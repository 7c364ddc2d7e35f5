// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef UI_ABOUTDIALOG_H
#define UI_ABOUTDIALOG_H

#include <QCoreApplication>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;

// The about dialog's form: title, version, author and three link buttons at
// fixed positions. The widgets belong to the dialog.
class Ui_AboutDialog
{
    // The texts are the dialog's, looked up (and found by lupdate) under its
    // class name.
    Q_DECLARE_TR_FUNCTIONS(AboutDialog)

public:
    QDialogButtonBox *buttonBox;
    QLabel *label;
    QLabel *label_2;
    QPushButton *giteePushButton;
    QPushButton *githubPushButton;
    QLabel *label_3;
    QPushButton *blogPushButton;

    void setupUi(QDialog *AboutDialog);
    void retranslateUi(QDialog *AboutDialog);
};

#endif // UI_ABOUTDIALOG_H
