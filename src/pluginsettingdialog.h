#ifndef PLUGINSETTINGDIALOG_H
#define PLUGINSETTINGDIALOG_H

#include "settings.h"

#include <QDialog>
#include <QPalette>

class Ui_pluginSettingDialog;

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
    Ui_pluginSettingDialog *ui;
    QPalette previewPalette;
};

#endif // PLUGINSETTINGDIALOG_H
