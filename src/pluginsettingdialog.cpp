// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pluginsettingdialog.h"

#include "ui_pluginsettingdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

namespace {

const QString chartModeKey = QStringLiteral("chartModeCheckBox");

// Widgets are told apart by their exact class: a subclass (a double spin box,
// say) is none of these and is left alone.
enum class Kind { Combo, Check, Spin, Preview, LineEdit, Other };

Kind kindOf(const QWidget *widget)
{
    const char *name = widget->metaObject()->className();
    if (qstrcmp(name, "QComboBox") == 0)
        return Kind::Combo;
    if (qstrcmp(name, "QCheckBox") == 0)
        return Kind::Check;
    if (qstrcmp(name, "QSpinBox") == 0)
        return Kind::Spin;
    if (qstrcmp(name, "QWidget") == 0)
        return Kind::Preview;
    if (qstrcmp(name, "QLineEdit") == 0)
        return Kind::LineEdit;
    return Kind::Other;
}

// The log context is built at the call site so that the line names the step
// (construction or read-back) in every build type.
void reportMissingWidget(const QMessageLogger &logger, const QString &key)
{
    logger.debug() << "不能找到对象名为：" << key;
}

QColor shownColor(const QWidget *preview)
{
    return preview->palette().color(QPalette::Window);
}

} // namespace

pluginSettingDialog::pluginSettingDialog(Settings *settings, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_pluginSettingDialog)
{
    ui->setupUi(this);

    // The page follows the mode the item is in when the dialog opens.
    const auto mode = settings->constFind(chartModeKey);
    const bool chartMode = mode != settings->cend() && mode.value().toInt() != 0;
    ui->tabWidget->setCurrentIndex(chartMode ? 1 : 0);

    const Settings snapshot = *settings;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        QWidget *widget = findChild<QWidget *>(key);
        if (!widget) {
            reportMissingWidget(QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO), key);
            continue;
        }
        switch (kindOf(widget)) {
        case Kind::Combo:
            static_cast<QComboBox *>(widget)->setCurrentIndex(value.toInt());
            break;
        case Kind::Check:
            static_cast<QCheckBox *>(widget)->setChecked(value.toInt() != 0);
            break;
        case Kind::Spin:
            static_cast<QSpinBox *>(widget)->setValue(value.toInt());
            break;
        case Kind::Preview:
            showColor(widget, value.value<QColor>());
            break;
        case Kind::LineEdit:
            static_cast<QLineEdit *>(widget)->setText(value.toString());
            break;
        case Kind::Other:
            break;
        }
    }

    const QRegularExpression colourButton(QStringLiteral("\\w*ColorPushButton"));
    const QList<QPushButton *> buttons = findChildren<QPushButton *>(colourButton);
    for (QPushButton *button : buttons)
        connect(button, &QPushButton::clicked, this, &pluginSettingDialog::selectColor);
}

pluginSettingDialog::~pluginSettingDialog()
{
    delete ui;
}

void pluginSettingDialog::getDisplayContentSetting(Settings *settings)
{
    const Settings snapshot = *settings;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        const QString &key = it.key();
        QWidget *widget = findChild<QWidget *>(key);
        if (!widget) {
            reportMissingWidget(QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO), key);
            continue;
        }
        switch (kindOf(widget)) {
        case Kind::Combo:
            settings->insert(widget->objectName(),
                             static_cast<QComboBox *>(widget)->currentIndex());
            break;
        case Kind::Check:
            settings->insert(widget->objectName(), static_cast<QCheckBox *>(widget)->isChecked());
            break;
        case Kind::Spin:
            settings->insert(widget->objectName(), static_cast<QSpinBox *>(widget)->value());
            break;
        case Kind::Preview:
            settings->insert(widget->objectName(), shownColor(widget));
            break;
        case Kind::LineEdit:
            settings->insert(widget->objectName(), static_cast<QLineEdit *>(widget)->text());
            break;
        case Kind::Other:
            break;
        }
    }
}

void pluginSettingDialog::selectColor()
{
    QString name = sender()->objectName();
    name.replace(QStringLiteral("ColorPushButton"), QStringLiteral("Widget"));
    QWidget *preview = findChild<QWidget *>(name);
    if (!preview)
        return;

    // No event loop of its own: the dock may delete this dialog, with the item
    // widget it belongs to, while the picker is open, and a nested loop would
    // then return into a destroyed dialog. Set up as the static picker would be,
    // and just as modal.
    auto *picker = new QColorDialog(this);
    picker->setWindowTitle(tr("颜色对话框"));
    picker->setAccessibleName(picker->windowTitle());
    picker->setOptions(QColorDialog::ShowAlphaChannel);
    picker->setCurrentColor(shownColor(preview));
    picker->setWindowModality(Qt::ApplicationModal);
    // Only an accepted picker reports a colour; a cancelled one leaves the
    // preview as it is.
    connect(picker, &QColorDialog::colorSelected, preview, [this, preview](const QColor &chosen) {
        if (chosen.isValid())
            showColor(preview, chosen);
    });
    connect(picker, &QDialog::finished, picker, &QObject::deleteLater);
    picker->show();
}

void pluginSettingDialog::showColor(QWidget *preview, const QColor &colour)
{
    previewPalette.setBrush(QPalette::Window, QBrush(colour));
    // The previews carry a style sheet, and the style-sheet style switches
    // background filling off when it first polishes a widget. A preview on a
    // page that has not been shown yet would lose its colour then, so it is
    // polished before the filling goes on.
    preview->ensurePolished();
    preview->setAutoFillBackground(true);
    preview->setPalette(previewPalette);
}
