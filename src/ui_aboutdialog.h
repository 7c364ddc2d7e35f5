#ifndef UI_ABOUTDIALOG_H
#define UI_ABOUTDIALOG_H

class QDialog;

class Ui_AboutDialog
{
public:
    void setupUi(QDialog *dialog);
};

#endif // UI_ABOUTDIALOG_H
