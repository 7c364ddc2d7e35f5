#include "ui_pluginsettingdialog.h"

#include <QDialog>

void Ui_pluginSettingDialog::setupUi(QDialog *dialog)
{
    retranslateUi(dialog);
}

void Ui_pluginSettingDialog::retranslateUi(QDialog *dialog)
{
    Q_UNUSED(dialog);
}
