#include "pluginsettingdialog.h"

#include "ui_pluginsettingdialog.h"

pluginSettingDialog::pluginSettingDialog(Settings *settings, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_pluginSettingDialog)
{
    Q_UNUSED(settings);
    ui->setupUi(this);
}

pluginSettingDialog::~pluginSettingDialog()
{
    delete ui;
}

void pluginSettingDialog::getDisplayContentSetting(Settings *settings)
{
    Q_UNUSED(settings);
}

void pluginSettingDialog::selectColor()
{
}
