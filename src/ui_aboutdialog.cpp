#include "ui_aboutdialog.h"

#include <QDialog>

void Ui_AboutDialog::setupUi(QDialog *dialog)
{
    Q_UNUSED(dialog);
}
