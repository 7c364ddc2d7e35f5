// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings dialog's form as the user sees it: every widget with its class,
// parent, place and text, in creation order. Shared by the form tests and the
// dock-side tests of the built plug-in.
#ifndef FORMTABLE_H
#define FORMTABLE_H

#include <QRect>

namespace Form {

// One row of the expected form. The strings are plain pointers to literals, so a row owns nothing
// and can be a compile-time constant of the header. Names, class names and parents are ASCII;
// `text` holds Chinese in the source's own encoding, so code that compares it with what a widget
// shows has to decode it as UTF-8 rather than Latin-1.
struct Widget
{
    // The widget's object name. It is the key by which another row's `parent` refers to this one,
    // so it has to be unique in the table; two rows of one name would make the parent ambiguous.
    // It is also spelled as an identifier in FORM_POINTERS below, so renaming a widget means
    // changing it here, there, in `spinBoxes` if it is a spin box, and in the `parent` of its
    // children.
    const char *name;
    // Class name as the meta-object reports it, which is the exact class and not a base. A plain
    // "QWidget" therefore means just that: here either a tab page, such as tab_2, or one of the
    // ten colour previews, such as cpuWorkWidget. The two kinds are told apart by the parent,
    // which is a tab widget for a page and a group box for a preview.
    const char *className;
    // Object name of the parent widget; for a tab page, the tab widget.
    const char *parent;
    // Unused for tab pages, which their tab widget places.
    QRect geometry;
    // Label, button and check-box text, group-box title, spin-box suffix,
    // line-edit text; combo-box items and tab titles joined by '|'.
    const char *text;
};

// The order of the rows is data, not layout. A parent stands before its children, except for
// pluginSettingDialog, the root, which has no row. FORM_POINTERS repeats the same names in the
// same order, so a new widget goes to the same position in both. Positions are relative to the
// parent: cpuWorkWidget at (120, 50) in groupBox_2, itself at (10, 0), lies at (130, 50) on the
// page tab_2. The trailing space in the text of chartModeCheckBox is part of the expected value
// and must survive an editor that trims text.
const Widget widgets[] = {
    { "buttonBox", "QDialogButtonBox", "pluginSettingDialog", QRect(520, 510, 166, 36), "" },
    { "tabWidget", "QTabWidget", "pluginSettingDialog", QRect(10, 100, 681, 401),
      "文字模式设置|图表模式设置" },
    { "tab_wordModeSettings", "QWidget", "tabWidget", QRect(0, 0, 0, 0), "" },
    { "wordSpacingSpinBox", "QSpinBox", "tab_wordModeSettings", QRect(447, 30, 141, 38), "px" },
    { "label_13", "QLabel", "tab_wordModeSettings", QRect(371, 30, 71, 38), "控件间隔：" },
    { "displayContentComboBox", "QComboBox", "tab_wordModeSettings", QRect(130, 30, 201, 36),
      "显示CPU、内存|显示网速|显示CPU、内存和网速" },
    { "label_29", "QLabel", "tab_wordModeSettings", QRect(30, 40, 101, 22), "显示内容设置：" },
    { "label_30", "QLabel", "tab_wordModeSettings", QRect(30, 90, 111, 22), "CPU自定义文字：" },
    { "cpuDiyWordLineEdit", "QLineEdit", "tab_wordModeSettings", QRect(140, 80, 113, 36), "CPU：" },
    { "memDiyWordLineEdit", "QLineEdit", "tab_wordModeSettings", QRect(140, 130, 113, 36),
      "MEM：" },
    { "label_31", "QLabel", "tab_wordModeSettings", QRect(30, 140, 111, 22), "内存自定义文字：" },
    { "downNetspeedDiyWordLineEdit", "QLineEdit", "tab_wordModeSettings", QRect(430, 130, 113, 36),
      "▾" },
    { "label_32", "QLabel", "tab_wordModeSettings", QRect(290, 90, 141, 22),
      "上传网速自定义文字：" },
    { "label_33", "QLabel", "tab_wordModeSettings", QRect(290, 140, 141, 22),
      "下载网速自定义文字：" },
    { "upNetspeedDiyWordLineEdit", "QLineEdit", "tab_wordModeSettings", QRect(430, 80, 113, 36),
      "▴" },
    { "label_3", "QLabel", "tab_wordModeSettings", QRect(41, 320, 70, 22), "字体颜色：" },
    { "fontColorComboBox", "QComboBox", "tab_wordModeSettings", QRect(110, 316, 86, 36),
      "白色|黑色|跟随系统" },
    { "label_2", "QLabel", "tab_wordModeSettings", QRect(41, 280, 70, 22), "字体大小：" },
    { "fontSizeSpinBox", "QSpinBox", "tab_wordModeSettings", QRect(110, 271, 151, 40), "px" },
    { "tab_chartModeSettings", "QWidget", "tabWidget", QRect(0, 0, 0, 0), "" },
    { "tabWidget_2", "QTabWidget", "tab_chartModeSettings", QRect(10, 90, 661, 271),
      "CPU图表|内存图表|网络图表" },
    { "tab_2", "QWidget", "tabWidget_2", QRect(0, 0, 0, 0), "" },
    { "groupBox_2", "QGroupBox", "tab_2", QRect(10, 0, 641, 231), "CPU显示设置" },
    { "label_16", "QLabel", "groupBox_2", QRect(20, 50, 91, 22), "工作颜色" },
    { "cpuWorkWidget", "QWidget", "groupBox_2", QRect(120, 50, 61, 21), "" },
    { "cpuWorkColorPushButton", "QPushButton", "groupBox_2", QRect(200, 40, 71, 36), "选择颜色" },
    { "cpuBorderColorPushButton", "QPushButton", "groupBox_2", QRect(480, 100, 71, 36),
      "选择颜色" },
    { "label_19", "QLabel", "groupBox_2", QRect(320, 110, 71, 22), "边框颜色" },
    { "cpuBorderRoundSpinBox", "QSpinBox", "groupBox_2", QRect(130, 100, 161, 38), "%" },
    { "label_20", "QLabel", "groupBox_2", QRect(20, 110, 71, 22), "边框圆角" },
    { "cpuBorderWidget", "QWidget", "groupBox_2", QRect(400, 110, 61, 21), "" },
    { "cpuBackgroundColorPushButton", "QPushButton", "groupBox_2", QRect(480, 140, 71, 36),
      "选择颜色" },
    { "label_21", "QLabel", "groupBox_2", QRect(320, 150, 71, 22), "背景颜色" },
    { "cpuBackgroundWidget", "QWidget", "groupBox_2", QRect(400, 150, 61, 21), "" },
    { "cpuWidthSpinBox", "QSpinBox", "groupBox_2", QRect(130, 140, 161, 38), "px" },
    { "label_22", "QLabel", "groupBox_2", QRect(20, 150, 61, 22), "显示宽度" },
    { "label_23", "QLabel", "groupBox_2", QRect(20, 190, 61, 22), "显示高度" },
    { "cpuHeightSpinBox", "QSpinBox", "groupBox_2", QRect(130, 180, 161, 38), "px" },
    { "tab_3", "QWidget", "tabWidget_2", QRect(0, 0, 0, 0), "" },
    { "groupBox_3", "QGroupBox", "tab_3", QRect(10, 0, 641, 231), "内存显示设置" },
    { "label_17", "QLabel", "groupBox_3", QRect(20, 50, 91, 22), "使用颜色" },
    { "memUsedWidget", "QWidget", "groupBox_3", QRect(120, 50, 61, 21), "" },
    { "memUsedColorPushButton", "QPushButton", "groupBox_3", QRect(200, 40, 71, 36), "选择颜色" },
    { "memBorderColorPushButton", "QPushButton", "groupBox_3", QRect(480, 100, 71, 36),
      "选择颜色" },
    { "label_24", "QLabel", "groupBox_3", QRect(320, 110, 71, 22), "边框颜色" },
    { "memBorderRoundSpinBox", "QSpinBox", "groupBox_3", QRect(130, 100, 161, 38), "%" },
    { "label_25", "QLabel", "groupBox_3", QRect(20, 110, 71, 22), "边框圆角" },
    { "memBorderWidget", "QWidget", "groupBox_3", QRect(400, 110, 61, 21), "" },
    { "memBackgroundColorPushButton", "QPushButton", "groupBox_3", QRect(480, 140, 71, 36),
      "选择颜色" },
    { "label_26", "QLabel", "groupBox_3", QRect(320, 150, 71, 22), "背景颜色" },
    { "memBackgroundWidget", "QWidget", "groupBox_3", QRect(400, 150, 61, 21), "" },
    { "memWidthSpinBox", "QSpinBox", "groupBox_3", QRect(130, 140, 161, 38), "px" },
    { "label_27", "QLabel", "groupBox_3", QRect(20, 150, 61, 22), "显示宽度" },
    { "label_28", "QLabel", "groupBox_3", QRect(20, 190, 61, 22), "显示高度" },
    { "memHeightSpinBox", "QSpinBox", "groupBox_3", QRect(130, 180, 161, 38), "px" },
    { "tab", "QWidget", "tabWidget_2", QRect(0, 0, 0, 0), "" },
    { "groupBox", "QGroupBox", "tab", QRect(10, 0, 641, 231), "网络显示设置" },
    { "label_5", "QLabel", "groupBox", QRect(20, 30, 101, 22), "上传封顶流量值" },
    { "netUpTopSpinBox", "QSpinBox", "groupBox", QRect(130, 20, 161, 38), "KB" },
    { "label_6", "QLabel", "groupBox", QRect(320, 30, 71, 22), "上传颜色" },
    { "netUpWidget", "QWidget", "groupBox", QRect(400, 30, 61, 21), "" },
    { "netUpColorPushButton", "QPushButton", "groupBox", QRect(480, 20, 71, 36), "选择颜色" },
    { "label_9", "QLabel", "groupBox", QRect(20, 70, 101, 22), "下载封顶流量值" },
    { "netDownTopSpinBox", "QSpinBox", "groupBox", QRect(130, 60, 161, 38), "KB" },
    { "netDownColorPushButton", "QPushButton", "groupBox", QRect(480, 60, 71, 36), "选择颜色" },
    { "label_10", "QLabel", "groupBox", QRect(320, 70, 71, 22), "下载颜色" },
    { "netDownWidget", "QWidget", "groupBox", QRect(400, 70, 61, 21), "" },
    { "netBorderColorPushButton", "QPushButton", "groupBox", QRect(480, 100, 71, 36), "选择颜色" },
    { "label_12", "QLabel", "groupBox", QRect(320, 110, 71, 22), "边框颜色" },
    { "netBorderRoundSpinBox", "QSpinBox", "groupBox", QRect(130, 100, 161, 38), "%" },
    { "label_11", "QLabel", "groupBox", QRect(20, 110, 71, 22), "边框圆角" },
    { "netBorderWidget", "QWidget", "groupBox", QRect(400, 110, 61, 21), "" },
    { "netBackgroundColorPushButton", "QPushButton", "groupBox", QRect(480, 140, 71, 36),
      "选择颜色" },
    { "label_14", "QLabel", "groupBox", QRect(320, 150, 71, 22), "背景颜色" },
    { "netBackgroundWidget", "QWidget", "groupBox", QRect(400, 150, 61, 21), "" },
    { "netWidthSpinBox", "QSpinBox", "groupBox", QRect(130, 140, 161, 38), "px" },
    { "label_7", "QLabel", "groupBox", QRect(20, 150, 61, 22), "显示宽度" },
    { "label_8", "QLabel", "groupBox", QRect(20, 190, 61, 22), "显示高度" },
    { "netHeightSpinBox", "QSpinBox", "groupBox", QRect(130, 180, 161, 38), "px" },
    { "label_34", "QLabel", "groupBox", QRect(320, 190, 71, 22), "刻度方式" },
    { "netScaleComboBox", "QComboBox", "groupBox", QRect(400, 180, 151, 36), "固定封顶值|自动" },
    { "groupBox_4", "QGroupBox", "tab_chartModeSettings", QRect(20, 0, 301, 71), "显示图表" },
    { "netChartCheckBox", "QCheckBox", "groupBox_4", QRect(230, 30, 97, 26), "网络" },
    { "cpuChartCheckBox", "QCheckBox", "groupBox_4", QRect(10, 30, 97, 26), "CPU" },
    { "memChartCheckBox", "QCheckBox", "groupBox_4", QRect(120, 30, 97, 26), "内存" },
    { "chartSpacingSpinBox", "QSpinBox", "tab_chartModeSettings", QRect(490, 30, 134, 38), "px" },
    { "label_18", "QLabel", "tab_chartModeSettings", QRect(414, 30, 71, 38), "控件间隔：" },
    { "chartModeCheckBox", "QCheckBox", "pluginSettingDialog", QRect(30, 40, 121, 26),
      "使用图表模式 " },
    { "label_15", "QLabel", "pluginSettingDialog", QRect(410, 40, 71, 22), "更新间隔：" },
    { "updateIntervalSpinBox", "QSpinBox", "pluginSettingDialog", QRect(490, 30, 191, 38), "ms" },
    { "label_4", "QLabel", "pluginSettingDialog", QRect(190, 40, 91, 22), "气泡电池信息：" },
    { "batInfoComboBox", "QComboBox", "pluginSettingDialog", QRect(290, 30, 80, 36), "关闭|打开" },
    { "label_35", "QLabel", "pluginSettingDialog", QRect(20, 517, 81, 22), "网络接口：" },
    { "netInterfaceComboBox", "QComboBox", "pluginSettingDialog", QRect(105, 510, 141, 36),
      "全部（除lo）|仅物理接口|指定接口" },
    { "label_36", "QLabel", "pluginSettingDialog", QRect(256, 517, 71, 22), "接口名称：" },
    { "netInterfaceLineEdit", "QLineEdit", "pluginSettingDialog", QRect(330, 510, 121, 36), "" },
};

// The numeric side of a spin box, kept apart from Widget because other classes have no such
// properties. The bounds decide what happens to a stored setting outside them: QSpinBox moves it
// to the nearer end, so 50 given to updateIntervalSpinBox shows as 200 and 20000 as 10000.
// Changing a bound here therefore goes together with the rows of the settings dialog's test that
// rely on it.
struct Spin
{
    // Object name, the same as in the spin box's row of `widgets`; class, parent and place are
    // looked up there and not repeated here.
    const char *name;
    // Smallest value, inclusive. It is also where text that is no number ends up if it converts to
    // 0 and the range starts above that: in wordSpacingSpinBox 0 becomes 1.
    int minimum;
    // Largest value, inclusive: a radius of 120 given to cpuBorderRoundSpinBox becomes 99.
    int maximum;
    // How far one press of an arrow moves the value. It does not restrict which values are held:
    // netUpTopSpinBox has step 100, yet a stored 250 stays 250, and one step up from there gives
    // 350, not 300.
    int step;
    // What the spin box shows before a setting is applied to it, as with a dialog built from an
    // empty map. It lies within minimum and maximum in each row; outside them QSpinBox would bound
    // it and the row could not match the widget.
    int value;
    // Unit shown after the number. It is display only: value() gives 1000 for a box that reads
    // "1000ms". The same string stands as `text` in the box's row of `widgets`, so a change of
    // unit has to be made in both places.
    const char *suffix;
};

// One row for each QSpinBox of `widgets`, fifteen in all and in the same order, so the two tables
// can be compared side by side. A spin box added to the form needs a row in both. Like `widgets`,
// the array is const at namespace scope and so has internal linkage: several test sources can
// include this header, each with its own copy, without clashing at link time.
const Spin spinBoxes[] = {
    { "wordSpacingSpinBox", 1, 50, 1, 4, "px" },
    { "fontSizeSpinBox", 5, 20, 1, 9, "px" },
    { "cpuBorderRoundSpinBox", 0, 99, 100, 30, "%" },
    { "cpuWidthSpinBox", 5, 100, 1, 40, "px" },
    { "cpuHeightSpinBox", 5, 100, 1, 28, "px" },
    { "memBorderRoundSpinBox", 0, 99, 100, 30, "%" },
    { "memWidthSpinBox", 5, 100, 1, 40, "px" },
    { "memHeightSpinBox", 5, 100, 1, 28, "px" },
    { "netUpTopSpinBox", 100, 1024000, 100, 500, "KB" },
    { "netDownTopSpinBox", 100, 1024000, 100, 500, "KB" },
    { "netBorderRoundSpinBox", 0, 99, 100, 30, "%" },
    { "netWidthSpinBox", 5, 100, 1, 40, "px" },
    { "netHeightSpinBox", 5, 100, 1, 28, "px" },
    { "chartSpacingSpinBox", 1, 50, 1, 1, "px" },
    { "updateIntervalSpinBox", 200, 10000, 100, 1000, "ms" },
};

} // namespace Form

// Every pointer of the generated form, in creation order.
#define FORM_POINTERS(X) \
    X(buttonBox) \
    X(tabWidget) \
    X(tab_wordModeSettings) \
    X(wordSpacingSpinBox) \
    X(label_13) \
    X(displayContentComboBox) \
    X(label_29) \
    X(label_30) \
    X(cpuDiyWordLineEdit) \
    X(memDiyWordLineEdit) \
    X(label_31) \
    X(downNetspeedDiyWordLineEdit) \
    X(label_32) \
    X(label_33) \
    X(upNetspeedDiyWordLineEdit) \
    X(label_3) \
    X(fontColorComboBox) \
    X(label_2) \
    X(fontSizeSpinBox) \
    X(tab_chartModeSettings) \
    X(tabWidget_2) \
    X(tab_2) \
    X(groupBox_2) \
    X(label_16) \
    X(cpuWorkWidget) \
    X(cpuWorkColorPushButton) \
    X(cpuBorderColorPushButton) \
    X(label_19) \
    X(cpuBorderRoundSpinBox) \
    X(label_20) \
    X(cpuBorderWidget) \
    X(cpuBackgroundColorPushButton) \
    X(label_21) \
    X(cpuBackgroundWidget) \
    X(cpuWidthSpinBox) \
    X(label_22) \
    X(label_23) \
    X(cpuHeightSpinBox) \
    X(tab_3) \
    X(groupBox_3) \
    X(label_17) \
    X(memUsedWidget) \
    X(memUsedColorPushButton) \
    X(memBorderColorPushButton) \
    X(label_24) \
    X(memBorderRoundSpinBox) \
    X(label_25) \
    X(memBorderWidget) \
    X(memBackgroundColorPushButton) \
    X(label_26) \
    X(memBackgroundWidget) \
    X(memWidthSpinBox) \
    X(label_27) \
    X(label_28) \
    X(memHeightSpinBox) \
    X(tab) \
    X(groupBox) \
    X(label_5) \
    X(netUpTopSpinBox) \
    X(label_6) \
    X(netUpWidget) \
    X(netUpColorPushButton) \
    X(label_9) \
    X(netDownTopSpinBox) \
    X(netDownColorPushButton) \
    X(label_10) \
    X(netDownWidget) \
    X(netBorderColorPushButton) \
    X(label_12) \
    X(netBorderRoundSpinBox) \
    X(label_11) \
    X(netBorderWidget) \
    X(netBackgroundColorPushButton) \
    X(label_14) \
    X(netBackgroundWidget) \
    X(netWidthSpinBox) \
    X(label_7) \
    X(label_8) \
    X(netHeightSpinBox) \
    X(label_34) \
    X(netScaleComboBox) \
    X(groupBox_4) \
    X(netChartCheckBox) \
    X(cpuChartCheckBox) \
    X(memChartCheckBox) \
    X(chartSpacingSpinBox) \
    X(label_18) \
    X(chartModeCheckBox) \
    X(label_15) \
    X(updateIntervalSpinBox) \
    X(label_4) \
    X(batInfoComboBox) \
    X(label_35) \
    X(netInterfaceComboBox) \
    X(label_36) \
    X(netInterfaceLineEdit)

#endif // FORMTABLE_H
