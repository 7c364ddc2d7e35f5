// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui_pluginsettingdialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace {

// What screen readers announce for the form's widgets, one row of the form
// per entry: the label and the input or colour preview beside it, both by the
// label's text (a form without layouts has no buddies to take it from), or a
// widget that shows its own text or title, by that text. The dock's
// accessibility factory logs a warning for every widget it is asked about
// without a name, and Qt asks at a widget's first value or text, so each
// widget is named as it is made, from the same texts retranslateUi() shows.
struct AccessibleRow
{
    const char *label;
    const char *widget;
    const char *text;
};

#define NAME(text) QT_TRANSLATE_NOOP("pluginSettingDialog", text)
const AccessibleRow accessibleRows[] = {
    // Text mode.
    { nullptr, "tab_wordModeSettings", NAME("文字模式设置") },
    { "label_29", "displayContentComboBox", NAME("显示内容设置：") },
    { "label_13", "wordSpacingSpinBox", NAME("控件间隔：") },
    { "label_30", "cpuDiyWordLineEdit", NAME("CPU自定义文字：") },
    { "label_32", "upNetspeedDiyWordLineEdit", NAME("上传网速自定义文字：") },
    { "label_31", "memDiyWordLineEdit", NAME("内存自定义文字：") },
    { "label_33", "downNetspeedDiyWordLineEdit", NAME("下载网速自定义文字：") },
    { "label_2", "fontSizeSpinBox", NAME("字体大小：") },
    { "label_3", "fontColorComboBox", NAME("字体颜色：") },
    // Chart mode.
    { nullptr, "tab_chartModeSettings", NAME("图表模式设置") },
    { nullptr, "groupBox_4", NAME("显示图表") },
    { nullptr, "cpuChartCheckBox", NAME("CPU") },
    { nullptr, "memChartCheckBox", NAME("内存") },
    { nullptr, "netChartCheckBox", NAME("网络") },
    { "label_18", "chartSpacingSpinBox", NAME("控件间隔：") },
    { nullptr, "tab_2", NAME("CPU图表") },
    { nullptr, "groupBox_2", NAME("CPU显示设置") },
    { "label_16", "cpuWorkWidget", NAME("工作颜色") },
    { "label_20", "cpuBorderRoundSpinBox", NAME("边框圆角") },
    { "label_19", "cpuBorderWidget", NAME("边框颜色") },
    { "label_22", "cpuWidthSpinBox", NAME("显示宽度") },
    { "label_21", "cpuBackgroundWidget", NAME("背景颜色") },
    { "label_23", "cpuHeightSpinBox", NAME("显示高度") },
    { nullptr, "tab_3", NAME("内存图表") },
    { nullptr, "groupBox_3", NAME("内存显示设置") },
    { "label_17", "memUsedWidget", NAME("使用颜色") },
    { "label_25", "memBorderRoundSpinBox", NAME("边框圆角") },
    { "label_24", "memBorderWidget", NAME("边框颜色") },
    { "label_27", "memWidthSpinBox", NAME("显示宽度") },
    { "label_26", "memBackgroundWidget", NAME("背景颜色") },
    { "label_28", "memHeightSpinBox", NAME("显示高度") },
    { nullptr, "tab", NAME("网络图表") },
    { nullptr, "groupBox", NAME("网络显示设置") },
    { "label_5", "netUpTopSpinBox", NAME("上传封顶流量值") },
    { "label_6", "netUpWidget", NAME("上传颜色") },
    { "label_9", "netDownTopSpinBox", NAME("下载封顶流量值") },
    { "label_10", "netDownWidget", NAME("下载颜色") },
    { "label_11", "netBorderRoundSpinBox", NAME("边框圆角") },
    { "label_12", "netBorderWidget", NAME("边框颜色") },
    { "label_7", "netWidthSpinBox", NAME("显示宽度") },
    { "label_14", "netBackgroundWidget", NAME("背景颜色") },
    { "label_8", "netHeightSpinBox", NAME("显示高度") },
    { "label_34", "netScaleComboBox", NAME("刻度方式") },
    // Both modes.
    { nullptr, "chartModeCheckBox", NAME("使用图表模式 ") },
    { "label_4", "batInfoComboBox", NAME("气泡电池信息：") },
    { "label_15", "updateIntervalSpinBox", NAME("更新间隔：") },
    { "label_35", "netInterfaceComboBox", NAME("网络接口：") },
    { "label_36", "netInterfaceLineEdit", NAME("接口名称：") },
};
#undef NAME

const char colourButtonSuffix[] = "ColorPushButton";

QString accessibleNameFor(const QByteArray &objectName)
{
    for (const AccessibleRow &row : accessibleRows) {
        if (objectName == row.widget || (row.label && objectName == row.label))
            return Ui_pluginSettingDialog::tr(row.text).trimmed();
    }
    // A colour button, whose text all ten share, by its preview's label and
    // that text; the dialog pairs them by name.
    if (objectName.endsWith(colourButtonSuffix)) {
        QByteArray previewName = objectName;
        previewName.chop(int(sizeof(colourButtonSuffix)) - 1);
        const QString colour = accessibleNameFor(previewName + "Widget");
        if (!colour.isEmpty())
            return QStringLiteral("%1 %2").arg(colour, Ui_pluginSettingDialog::tr("选择颜色"));
    }
    return QString();
}

// A spin box's editor is a widget of its own for the accessibility factory,
// asked about when the box is first shown; it is named after its box.
void announce(QWidget *widget)
{
    const QString name = accessibleNameFor(widget->objectName().toUtf8());
    if (name.isEmpty())
        return;
    widget->setAccessibleName(name);
    if (qobject_cast<QSpinBox *>(widget)) {
        if (auto *editor = widget->findChild<QLineEdit *>())
            editor->setAccessibleName(name);
    }
}

// A tab widget, and its tab bar and page stack, by the titles of its pages.
void nameTabs(QTabWidget *tabs, const QStringList &titles)
{
    const QString name = titles.join(QStringLiteral(" / "));
    tabs->setAccessibleName(name);
    tabs->tabBar()->setAccessibleName(name);
    if (auto *stack = tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        stack->setAccessibleName(name);
}

void announceTabs(QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    nameTabs(tabs, titles);
}

// While accessibility is active a tab bar announces each tab as it is added,
// long before retranslateUi() gives the tabs their texts: the bar is named
// first, by the pages' names, which are those texts.
void addPage(QTabWidget *tabs, QWidget *page)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->widget(i)->accessibleName();
    nameTabs(tabs, titles << page->accessibleName());
    tabs->addTab(page, QString());
}

// Every widget of the form is named, given its accessible name, then placed,
// then configured.
template<typename W>
W *place(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    W *widget = new W(parent);
    widget->setObjectName(QString::fromUtf8(name));
    announce(widget);
    widget->setGeometry(QRect(x, y, width, height));
    return widget;
}

QWidget *page(const char *name)
{
    QWidget *widget = new QWidget();
    widget->setObjectName(QString::fromUtf8(name));
    announce(widget);
    return widget;
}

QSpinBox *spinBox(QWidget *parent, const char *name, const QRect &geometry, int minimum,
                  int maximum, int step, int value)
{
    QSpinBox *box = place<QSpinBox>(parent, name, geometry.x(), geometry.y(), geometry.width(),
                                    geometry.height());
    // The range goes in before the value, because a spin box clamps what it is given. A new
    // QSpinBox allows 0 to 99, so for netUpTopSpinBox (100 to 1024000, start 500) setting the
    // value first would store 99, which the minimum would then lift to 100.
    box->setMinimum(minimum);
    box->setMaximum(maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// A colour preview: a bordered plain widget that the dialog fills with the colour.
QWidget *preview(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    QWidget *widget = place<QWidget>(parent, name, x, y, width, height);
    widget->setAutoFillBackground(false);
    // A widget holds a single style sheet string, so a later setStyleSheet call on a preview
    // replaces this one. Code that puts a colour there has to repeat the border to keep it.
    widget->setStyleSheet(QString::fromUtf8("border:1px solid  black;"));
    return widget;
}

// A combo box's popup is a window of its own: a frame holding the list, its
// viewport and the arrows that scroll a long list, each a widget Qt asks
// about when the popup first opens and on each walk of a screen reader. They
// are the box's choices, so they carry the box's name. Qt asks about the list
// as soon as it has its model, inside the call that makes it: it is named
// when it joins the frame, before it gets the model.
class PopupListNamer : public QObject
{
public:
    explicit PopupListNamer(QComboBox *box)
        : box(box)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange && watched->parent()
            && watched->parent()->parent() == box) {
            if (auto *list = qobject_cast<QAbstractItemView *>(watched))
                list->setAccessibleName(box->accessibleName());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *const box;
};

void namePopup(QComboBox *box)
{
    // The list has no parent before it joins the frame, so only the
    // application sees its events; for this one call only.
    PopupListNamer namer(box);
    QCoreApplication::instance()->installEventFilter(&namer);
    QAbstractItemView *list = box->view();
    QCoreApplication::instance()->removeEventFilter(&namer);
    QWidget *frame = list->parentWidget();
    QList<QWidget *> parts = frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *part : parts << frame << list->viewport())
        part->setAccessibleName(box->accessibleName());
}

QComboBox *comboBox(QWidget *parent, const char *name, const QRect &geometry, int items)
{
    QComboBox *box = place<QComboBox>(parent, name, geometry.x(), geometry.y(), geometry.width(),
                                      geometry.height());
    namePopup(box);
    for (int i = 0; i < items; ++i)
        box->addItem(QString());
    return box;
}

} // namespace

void Ui_pluginSettingDialog::setupUi(QDialog *pluginSettingDialog)
{
    if (pluginSettingDialog->objectName().isEmpty())
        pluginSettingDialog->setObjectName(QString::fromUtf8("pluginSettingDialog"));
    // Named by its title, before anything else is set on it.
    pluginSettingDialog->setAccessibleName(tr("系统监控插件设置"));
    pluginSettingDialog->setWindowModality(Qt::WindowModal);
    pluginSettingDialog->resize(700, 550);
    pluginSettingDialog->setMinimumSize(QSize(700, 550));
    pluginSettingDialog->setMaximumSize(QSize(700, 550));
    pluginSettingDialog->setStyleSheet(QString::fromUtf8(""));

    buttonBox = place<QDialogButtonBox>(pluginSettingDialog, "buttonBox", 520, 510, 166, 36);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    tabWidget = place<QTabWidget>(pluginSettingDialog, "tabWidget", 10, 100, 681, 401);

    // Text mode.
    tab_wordModeSettings = page("tab_wordModeSettings");
    wordSpacingSpinBox
        = spinBox(tab_wordModeSettings, "wordSpacingSpinBox", QRect(447, 30, 141, 38), 1, 50, 1, 4);
    wordSpacingSpinBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    label_13 = place<QLabel>(tab_wordModeSettings, "label_13", 371, 30, 71, 38);
    displayContentComboBox
        = comboBox(tab_wordModeSettings, "displayContentComboBox", QRect(130, 30, 201, 36), 3);
    label_29 = place<QLabel>(tab_wordModeSettings, "label_29", 30, 40, 101, 22);
    label_30 = place<QLabel>(tab_wordModeSettings, "label_30", 30, 90, 111, 22);
    cpuDiyWordLineEdit
        = place<QLineEdit>(tab_wordModeSettings, "cpuDiyWordLineEdit", 140, 80, 113, 36);
    cpuDiyWordLineEdit->setMaxLength(50);
    memDiyWordLineEdit
        = place<QLineEdit>(tab_wordModeSettings, "memDiyWordLineEdit", 140, 130, 113, 36);
    memDiyWordLineEdit->setMaxLength(50);
    label_31 = place<QLabel>(tab_wordModeSettings, "label_31", 30, 140, 111, 22);
    downNetspeedDiyWordLineEdit
        = place<QLineEdit>(tab_wordModeSettings, "downNetspeedDiyWordLineEdit", 430, 130, 113, 36);
    downNetspeedDiyWordLineEdit->setMaxLength(50);
    label_32 = place<QLabel>(tab_wordModeSettings, "label_32", 290, 90, 141, 22);
    label_33 = place<QLabel>(tab_wordModeSettings, "label_33", 290, 140, 141, 22);
    upNetspeedDiyWordLineEdit
        = place<QLineEdit>(tab_wordModeSettings, "upNetspeedDiyWordLineEdit", 430, 80, 113, 36);
    upNetspeedDiyWordLineEdit->setMaxLength(50);
    label_3 = place<QLabel>(tab_wordModeSettings, "label_3", 41, 320, 70, 22);
    fontColorComboBox
        = comboBox(tab_wordModeSettings, "fontColorComboBox", QRect(110, 316, 86, 36), 3);
    fontColorComboBox->setMinimumSize(QSize(80, 0));
    label_2 = place<QLabel>(tab_wordModeSettings, "label_2", 41, 280, 70, 22);
    fontSizeSpinBox
        = spinBox(tab_wordModeSettings, "fontSizeSpinBox", QRect(110, 271, 151, 40), 5, 20, 1, 9);
    fontSizeSpinBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    addPage(tabWidget, tab_wordModeSettings);

    // Chart mode, with one inner page per chart.
    tab_chartModeSettings = page("tab_chartModeSettings");
    tabWidget_2 = place<QTabWidget>(tab_chartModeSettings, "tabWidget_2", 10, 90, 661, 271);

    // A border-radius step of 100 makes one click jump to either end of 0..99.
    tab_2 = page("tab_2");
    groupBox_2 = place<QGroupBox>(tab_2, "groupBox_2", 10, 0, 641, 231);
    label_16 = place<QLabel>(groupBox_2, "label_16", 20, 50, 91, 22);
    cpuWorkWidget = preview(groupBox_2, "cpuWorkWidget", 120, 50, 61, 21);
    cpuWorkColorPushButton
        = place<QPushButton>(groupBox_2, "cpuWorkColorPushButton", 200, 40, 71, 36);
    cpuBorderColorPushButton
        = place<QPushButton>(groupBox_2, "cpuBorderColorPushButton", 480, 100, 71, 36);
    label_19 = place<QLabel>(groupBox_2, "label_19", 320, 110, 71, 22);
    cpuBorderRoundSpinBox
        = spinBox(groupBox_2, "cpuBorderRoundSpinBox", QRect(130, 100, 161, 38), 0, 99, 100, 30);
    label_20 = place<QLabel>(groupBox_2, "label_20", 20, 110, 71, 22);
    cpuBorderWidget = preview(groupBox_2, "cpuBorderWidget", 400, 110, 61, 21);
    cpuBackgroundColorPushButton
        = place<QPushButton>(groupBox_2, "cpuBackgroundColorPushButton", 480, 140, 71, 36);
    label_21 = place<QLabel>(groupBox_2, "label_21", 320, 150, 71, 22);
    cpuBackgroundWidget = preview(groupBox_2, "cpuBackgroundWidget", 400, 150, 61, 21);
    cpuWidthSpinBox
        = spinBox(groupBox_2, "cpuWidthSpinBox", QRect(130, 140, 161, 38), 5, 100, 1, 40);
    label_22 = place<QLabel>(groupBox_2, "label_22", 20, 150, 61, 22);
    label_23 = place<QLabel>(groupBox_2, "label_23", 20, 190, 61, 22);
    cpuHeightSpinBox
        = spinBox(groupBox_2, "cpuHeightSpinBox", QRect(130, 180, 161, 38), 5, 100, 1, 28);
    addPage(tabWidget_2, tab_2);

    tab_3 = page("tab_3");
    groupBox_3 = place<QGroupBox>(tab_3, "groupBox_3", 10, 0, 641, 231);
    label_17 = place<QLabel>(groupBox_3, "label_17", 20, 50, 91, 22);
    memUsedWidget = preview(groupBox_3, "memUsedWidget", 120, 50, 61, 21);
    memUsedColorPushButton
        = place<QPushButton>(groupBox_3, "memUsedColorPushButton", 200, 40, 71, 36);
    memBorderColorPushButton
        = place<QPushButton>(groupBox_3, "memBorderColorPushButton", 480, 100, 71, 36);
    label_24 = place<QLabel>(groupBox_3, "label_24", 320, 110, 71, 22);
    memBorderRoundSpinBox
        = spinBox(groupBox_3, "memBorderRoundSpinBox", QRect(130, 100, 161, 38), 0, 99, 100, 30);
    label_25 = place<QLabel>(groupBox_3, "label_25", 20, 110, 71, 22);
    memBorderWidget = preview(groupBox_3, "memBorderWidget", 400, 110, 61, 21);
    memBackgroundColorPushButton
        = place<QPushButton>(groupBox_3, "memBackgroundColorPushButton", 480, 140, 71, 36);
    label_26 = place<QLabel>(groupBox_3, "label_26", 320, 150, 71, 22);
    memBackgroundWidget = preview(groupBox_3, "memBackgroundWidget", 400, 150, 61, 21);
    memWidthSpinBox
        = spinBox(groupBox_3, "memWidthSpinBox", QRect(130, 140, 161, 38), 5, 100, 1, 40);
    label_27 = place<QLabel>(groupBox_3, "label_27", 20, 150, 61, 22);
    label_28 = place<QLabel>(groupBox_3, "label_28", 20, 190, 61, 22);
    memHeightSpinBox
        = spinBox(groupBox_3, "memHeightSpinBox", QRect(130, 180, 161, 38), 5, 100, 1, 28);
    addPage(tabWidget_2, tab_3);

    tab = page("tab");
    groupBox = place<QGroupBox>(tab, "groupBox", 10, 0, 641, 231);
    label_5 = place<QLabel>(groupBox, "label_5", 20, 30, 101, 22);
    netUpTopSpinBox
        = spinBox(groupBox, "netUpTopSpinBox", QRect(130, 20, 161, 38), 100, 1024000, 100, 500);
    label_6 = place<QLabel>(groupBox, "label_6", 320, 30, 71, 22);
    netUpWidget = preview(groupBox, "netUpWidget", 400, 30, 61, 21);
    netUpColorPushButton = place<QPushButton>(groupBox, "netUpColorPushButton", 480, 20, 71, 36);
    label_9 = place<QLabel>(groupBox, "label_9", 20, 70, 101, 22);
    netDownTopSpinBox
        = spinBox(groupBox, "netDownTopSpinBox", QRect(130, 60, 161, 38), 100, 1024000, 100, 500);
    netDownColorPushButton
        = place<QPushButton>(groupBox, "netDownColorPushButton", 480, 60, 71, 36);
    label_10 = place<QLabel>(groupBox, "label_10", 320, 70, 71, 22);
    netDownWidget = preview(groupBox, "netDownWidget", 400, 70, 61, 21);
    netBorderColorPushButton
        = place<QPushButton>(groupBox, "netBorderColorPushButton", 480, 100, 71, 36);
    label_12 = place<QLabel>(groupBox, "label_12", 320, 110, 71, 22);
    netBorderRoundSpinBox
        = spinBox(groupBox, "netBorderRoundSpinBox", QRect(130, 100, 161, 38), 0, 99, 100, 30);
    label_11 = place<QLabel>(groupBox, "label_11", 20, 110, 71, 22);
    netBorderWidget = preview(groupBox, "netBorderWidget", 400, 110, 61, 21);
    netBackgroundColorPushButton
        = place<QPushButton>(groupBox, "netBackgroundColorPushButton", 480, 140, 71, 36);
    label_14 = place<QLabel>(groupBox, "label_14", 320, 150, 71, 22);
    netBackgroundWidget = preview(groupBox, "netBackgroundWidget", 400, 150, 61, 21);
    netWidthSpinBox = spinBox(groupBox, "netWidthSpinBox", QRect(130, 140, 161, 38), 5, 100, 1, 40);
    label_7 = place<QLabel>(groupBox, "label_7", 20, 150, 61, 22);
    label_8 = place<QLabel>(groupBox, "label_8", 20, 190, 61, 22);
    netHeightSpinBox
        = spinBox(groupBox, "netHeightSpinBox", QRect(130, 180, 161, 38), 5, 100, 1, 28);
    // Beside the height, the one free row of the group.
    label_34 = place<QLabel>(groupBox, "label_34", 320, 190, 71, 22);
    netScaleComboBox = comboBox(groupBox, "netScaleComboBox", QRect(400, 180, 151, 36), 2);
    addPage(tabWidget_2, tab);

    groupBox_4 = place<QGroupBox>(tab_chartModeSettings, "groupBox_4", 20, 0, 301, 71);
    netChartCheckBox = place<QCheckBox>(groupBox_4, "netChartCheckBox", 230, 30, 97, 26);
    cpuChartCheckBox = place<QCheckBox>(groupBox_4, "cpuChartCheckBox", 10, 30, 97, 26);
    memChartCheckBox = place<QCheckBox>(groupBox_4, "memChartCheckBox", 120, 30, 97, 26);
    chartSpacingSpinBox = spinBox(tab_chartModeSettings, "chartSpacingSpinBox",
                                  QRect(490, 30, 134, 38), 1, 50, 1, 1);
    chartSpacingSpinBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    label_18 = place<QLabel>(tab_chartModeSettings, "label_18", 414, 30, 71, 38);
    addPage(tabWidget, tab_chartModeSettings);

    // Settings that hold in both modes.
    chartModeCheckBox = place<QCheckBox>(pluginSettingDialog, "chartModeCheckBox", 30, 40, 121, 26);
    label_15 = place<QLabel>(pluginSettingDialog, "label_15", 410, 40, 71, 22);
    updateIntervalSpinBox = spinBox(pluginSettingDialog, "updateIntervalSpinBox",
                                    QRect(490, 30, 191, 38), 200, 10000, 100, 1000);
    label_4 = place<QLabel>(pluginSettingDialog, "label_4", 190, 40, 91, 22);
    batInfoComboBox = comboBox(pluginSettingDialog, "batInfoComboBox", QRect(290, 30, 80, 36), 2);
    batInfoComboBox->setMinimumSize(QSize(80, 0));
    // Which interfaces count holds in both modes too; the row left of the
    // buttons was free.
    label_35 = place<QLabel>(pluginSettingDialog, "label_35", 20, 517, 81, 22);
    netInterfaceComboBox
        = comboBox(pluginSettingDialog, "netInterfaceComboBox", QRect(105, 510, 141, 36), 3);
    label_36 = place<QLabel>(pluginSettingDialog, "label_36", 256, 517, 71, 22);
    netInterfaceLineEdit
        = place<QLineEdit>(pluginSettingDialog, "netInterfaceLineEdit", 330, 510, 121, 36);
    netInterfaceLineEdit->setMaxLength(15);
    // The name counts only when one interface is chosen.
    netInterfaceLineEdit->setEnabled(false);
    QLineEdit *interfaceName = netInterfaceLineEdit;
    QObject::connect(netInterfaceComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                     interfaceName,
                     [interfaceName](int index) { interfaceName->setEnabled(index == 2); });

    retranslateUi(pluginSettingDialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pluginSettingDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pluginSettingDialog, &QDialog::reject);

    tabWidget->setCurrentIndex(0);
    fontColorComboBox->setCurrentIndex(0);
    tabWidget_2->setCurrentIndex(2);
    batInfoComboBox->setCurrentIndex(0);

    QMetaObject::connectSlotsByName(pluginSettingDialog);
}

void Ui_pluginSettingDialog::retranslateUi(QDialog *pluginSettingDialog)
{
    // The accessible names first, so that they follow the language too and
    // are there before any text below is shown.
    pluginSettingDialog->setAccessibleName(tr("系统监控插件设置"));
    const QList<QWidget *> widgets = pluginSettingDialog->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        announce(widget);

    pluginSettingDialog->setWindowTitle(tr("系统监控插件设置"));

    wordSpacingSpinBox->setSuffix(tr("px"));
    label_13->setText(tr("控件间隔："));
    displayContentComboBox->setItemText(0, tr("显示CPU、内存"));
    displayContentComboBox->setItemText(1, tr("显示网速"));
    displayContentComboBox->setItemText(2, tr("显示CPU、内存和网速"));
    label_29->setText(tr("显示内容设置："));
    label_30->setText(tr("CPU自定义文字："));
    cpuDiyWordLineEdit->setText(tr("CPU："));
    memDiyWordLineEdit->setText(tr("MEM："));
    label_31->setText(tr("内存自定义文字："));
    downNetspeedDiyWordLineEdit->setText(tr("▾"));
    label_32->setText(tr("上传网速自定义文字："));
    label_33->setText(tr("下载网速自定义文字："));
    upNetspeedDiyWordLineEdit->setText(tr("▴"));
    label_3->setText(tr("字体颜色："));
    fontColorComboBox->setItemText(0, tr("白色"));
    fontColorComboBox->setItemText(1, tr("黑色"));
    fontColorComboBox->setItemText(2, tr("跟随系统"));
    fontColorComboBox->setCurrentText(tr("白色"));
    label_2->setText(tr("字体大小："));
    // Points, whatever the original says: the item turns the size into
    // pixels as a point size would be.
    fontSizeSpinBox->setSuffix(tr("px", "font size in points"));
    tabWidget->setTabText(tabWidget->indexOf(tab_wordModeSettings), tr("文字模式设置"));

    groupBox_2->setTitle(tr("CPU显示设置"));
    label_16->setText(tr("工作颜色"));
    cpuWorkColorPushButton->setText(tr("选择颜色"));
    cpuBorderColorPushButton->setText(tr("选择颜色"));
    label_19->setText(tr("边框颜色"));
    cpuBorderRoundSpinBox->setSuffix(tr("%"));
    label_20->setText(tr("边框圆角"));
    cpuBackgroundColorPushButton->setText(tr("选择颜色"));
    label_21->setText(tr("背景颜色"));
    cpuWidthSpinBox->setSuffix(tr("px"));
    label_22->setText(tr("显示宽度"));
    label_23->setText(tr("显示高度"));
    cpuHeightSpinBox->setSuffix(tr("px"));
    tabWidget_2->setTabText(tabWidget_2->indexOf(tab_2), tr("CPU图表"));

    groupBox_3->setTitle(tr("内存显示设置"));
    label_17->setText(tr("使用颜色"));
    memUsedColorPushButton->setText(tr("选择颜色"));
    memBorderColorPushButton->setText(tr("选择颜色"));
    label_24->setText(tr("边框颜色"));
    memBorderRoundSpinBox->setSuffix(tr("%"));
    label_25->setText(tr("边框圆角"));
    memBackgroundColorPushButton->setText(tr("选择颜色"));
    label_26->setText(tr("背景颜色"));
    memWidthSpinBox->setSuffix(tr("px"));
    label_27->setText(tr("显示宽度"));
    label_28->setText(tr("显示高度"));
    memHeightSpinBox->setSuffix(tr("px"));
    tabWidget_2->setTabText(tabWidget_2->indexOf(tab_3), tr("内存图表"));

    groupBox->setTitle(tr("网络显示设置"));
    label_5->setText(tr("上传封顶流量值"));
    netUpTopSpinBox->setSuffix(tr("KB"));
    label_6->setText(tr("上传颜色"));
    netUpColorPushButton->setText(tr("选择颜色"));
    label_9->setText(tr("下载封顶流量值"));
    netDownTopSpinBox->setSuffix(tr("KB"));
    netDownColorPushButton->setText(tr("选择颜色"));
    label_10->setText(tr("下载颜色"));
    netBorderColorPushButton->setText(tr("选择颜色"));
    label_12->setText(tr("边框颜色"));
    netBorderRoundSpinBox->setSuffix(tr("%"));
    label_11->setText(tr("边框圆角"));
    netBackgroundColorPushButton->setText(tr("选择颜色"));
    label_14->setText(tr("背景颜色"));
    netWidthSpinBox->setSuffix(tr("px"));
    label_7->setText(tr("显示宽度"));
    label_8->setText(tr("显示高度"));
    netHeightSpinBox->setSuffix(tr("px"));
    label_34->setText(tr("刻度方式"));
    netScaleComboBox->setItemText(0, tr("固定封顶值"));
    netScaleComboBox->setItemText(1, tr("自动"));
    tabWidget_2->setTabText(tabWidget_2->indexOf(tab), tr("网络图表"));

    groupBox_4->setTitle(tr("显示图表"));
    netChartCheckBox->setText(tr("网络"));
    cpuChartCheckBox->setText(tr("CPU"));
    memChartCheckBox->setText(tr("内存"));
    chartSpacingSpinBox->setSuffix(tr("px"));
    label_18->setText(tr("控件间隔："));
    tabWidget->setTabText(tabWidget->indexOf(tab_chartModeSettings), tr("图表模式设置"));

    chartModeCheckBox->setText(tr("使用图表模式 "));
    label_15->setText(tr("更新间隔："));
    updateIntervalSpinBox->setSuffix(tr("ms"));
    label_4->setText(tr("气泡电池信息："));
    batInfoComboBox->setItemText(0, tr("关闭"));
    batInfoComboBox->setItemText(1, tr("打开"));
    batInfoComboBox->setCurrentText(tr("关闭"));
    label_35->setText(tr("网络接口："));
    netInterfaceComboBox->setItemText(0, tr("全部（除lo）"));
    netInterfaceComboBox->setItemText(1, tr("仅物理接口"));
    netInterfaceComboBox->setItemText(2, tr("指定接口"));
    label_36->setText(tr("接口名称："));

    // Named again from the texts above, which a translation may have changed.
    announceTabs(tabWidget);
    announceTabs(tabWidget_2);
    QStringList buttonTexts;
    const QList<QAbstractButton *> buttons = buttonBox->buttons();
    for (QAbstractButton *button : buttons)
        buttonTexts << button->text();
    buttonBox->setAccessibleName(buttonTexts.join(QLatin1Char(' ')));
}
