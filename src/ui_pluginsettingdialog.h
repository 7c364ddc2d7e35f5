#ifndef UI_PLUGINSETTINGDIALOG_H
#define UI_PLUGINSETTINGDIALOG_H

class QDialog;

class Ui_pluginSettingDialog
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

#endif // UI_PLUGINSETTINGDIALOG_H
