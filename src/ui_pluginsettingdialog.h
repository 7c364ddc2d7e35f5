// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef UI_PLUGINSETTINGDIALOG_H
#define UI_PLUGINSETTINGDIALOG_H

#include <QCoreApplication>

// Gives a dialog its set of child widgets and keeps a pointer to each, so that code can reach them
// directly as well as by object name. setupUi has to run first, on the dialog that will own the
// widgets; retranslateUi then works through the stored pointers. The class holds only pointers, so
// forward declarations are enough here, and code that calls into a widget must include that
// widget's own header.
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The settings dialog's form: fixed positions, no layouts. Every editor's object
// name is the settings key it edits, so the dialog finds it by name. The
// pointers are in creation order; the widgets belong to the dialog.
class Ui_pluginSettingDialog
{
    // The texts are the dialog's, looked up (and found by lupdate) under its
    // class name.
    Q_DECLARE_TR_FUNCTIONS(pluginSettingDialog)

public:
    // No pointer has an initialiser, so none may be read before setupUi has run. None may be used
    // after the dialog is gone either, as the dialog deletes its children.
    QDialogButtonBox *buttonBox;
    QTabWidget *tabWidget;

    QWidget *tab_wordModeSettings;
    QSpinBox *wordSpacingSpinBox;
    // Without a layout a label does not grow with its text, so a longer translation is cut off at
    // the fixed size.
    QLabel *label_13;
    QComboBox *displayContentComboBox;
    QLabel *label_29;
    QLabel *label_30;
    QLineEdit *cpuDiyWordLineEdit;
    QLineEdit *memDiyWordLineEdit;
    QLabel *label_31;
    QLineEdit *downNetspeedDiyWordLineEdit;
    QLabel *label_32;
    QLabel *label_33;
    QLineEdit *upNetspeedDiyWordLineEdit;
    QLabel *label_3;
    QComboBox *fontColorComboBox;
    QLabel *label_2;
    QSpinBox *fontSizeSpinBox;

    QWidget *tab_chartModeSettings;
    QTabWidget *tabWidget_2;

    // The number in a page's name says nothing about its place: tab_2 and tab_3 are created before
    // tab.
    QWidget *tab_2;
    QGroupBox *groupBox_2;
    QLabel *label_16;
    QWidget *cpuWorkWidget;
    QPushButton *cpuWorkColorPushButton;
    QPushButton *cpuBorderColorPushButton;
    QLabel *label_19;
    QSpinBox *cpuBorderRoundSpinBox;
    QLabel *label_20;
    QWidget *cpuBorderWidget;
    QPushButton *cpuBackgroundColorPushButton;
    QLabel *label_21;
    QWidget *cpuBackgroundWidget;
    QSpinBox *cpuWidthSpinBox;
    QLabel *label_22;
    QLabel *label_23;
    QSpinBox *cpuHeightSpinBox;

    QWidget *tab_3;
    QGroupBox *groupBox_3;
    QLabel *label_17;
    QWidget *memUsedWidget;
    QPushButton *memUsedColorPushButton;
    QPushButton *memBorderColorPushButton;
    QLabel *label_24;
    QSpinBox *memBorderRoundSpinBox;
    QLabel *label_25;
    QWidget *memBorderWidget;
    QPushButton *memBackgroundColorPushButton;
    QLabel *label_26;
    QWidget *memBackgroundWidget;
    QSpinBox *memWidthSpinBox;
    QLabel *label_27;
    QLabel *label_28;
    QSpinBox *memHeightSpinBox;

    QWidget *tab;
    QGroupBox *groupBox;
    QLabel *label_5;
    QSpinBox *netUpTopSpinBox;
    QLabel *label_6;
    QWidget *netUpWidget;
    QPushButton *netUpColorPushButton;
    QLabel *label_9;
    QSpinBox *netDownTopSpinBox;
    QPushButton *netDownColorPushButton;
    QLabel *label_10;
    QWidget *netDownWidget;
    QPushButton *netBorderColorPushButton;
    QLabel *label_12;
    QSpinBox *netBorderRoundSpinBox;
    QLabel *label_11;
    QWidget *netBorderWidget;
    QPushButton *netBackgroundColorPushButton;
    QLabel *label_14;
    QWidget *netBackgroundWidget;
    QSpinBox *netWidthSpinBox;
    QLabel *label_7;
    QLabel *label_8;
    QSpinBox *netHeightSpinBox;
    QLabel *label_34;
    QComboBox *netScaleComboBox;

    QGroupBox *groupBox_4;
    QCheckBox *netChartCheckBox;
    QCheckBox *cpuChartCheckBox;
    QCheckBox *memChartCheckBox;
    QSpinBox *chartSpacingSpinBox;
    QLabel *label_18;

    QCheckBox *chartModeCheckBox;
    QLabel *label_15;
    // A spin box clamps what it is given, and its default range is 0 to 99: a value of 1000 set
    // before the maximum is raised would become 99.
    QSpinBox *updateIntervalSpinBox;
    QLabel *label_4;
    QComboBox *batInfoComboBox;
    QLabel *label_35;
    // The combo box and the line edit below need distinct object names, since a lookup by name
    // returns a single match.
    QComboBox *netInterfaceComboBox;
    QLabel *label_36;
    QLineEdit *netInterfaceLineEdit;

    // Call once per dialog: a second call would add a second set of widgets under the same names.
    void setupUi(QDialog *pluginSettingDialog);
    void retranslateUi(QDialog *pluginSettingDialog);
};

#endif // UI_PLUGINSETTINGDIALOG_H
