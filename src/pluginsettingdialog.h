// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PLUGINSETTINGDIALOG_H
#define PLUGINSETTINGDIALOG_H

#include "settings.h"

#include <QDialog>
#include <QPalette>

class Ui_pluginSettingDialog;

// Shows a settings map in the form widgets named like its keys and, when the
// caller asks, copies the widgets' values back. It keeps no key list of its
// own: the class of the widget found for a key decides how the value shows.
class pluginSettingDialog : public QDialog
{
    Q_OBJECT

public:
    pluginSettingDialog(Settings *settings, QWidget *parent = nullptr);
    ~pluginSettingDialog() override;

    void getDisplayContentSetting(Settings *settings);

private slots:
    void selectColor();

private:
    void showColor(QWidget *preview, const QColor &colour);

    Ui_pluginSettingDialog *ui;
    QPalette previewPalette;
};

#endif // PLUGINSETTINGDIALOG_H
