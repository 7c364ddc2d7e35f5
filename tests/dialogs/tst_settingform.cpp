// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings dialog's form: every widget with its class, parent, place,
// range and text, the form's own starting values, and that it renders.
#include "formtable.h"
#include "markingtranslator.h"
#include "namelessprobe.h"
#include "nimbetplugin.h"
#include "pluginsettingdialog.h"
#include "ui_pluginsettingdialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <cstddef>
#include <memory>

namespace {

// The widgets the form itself made: the children of the dialog, of the group
// boxes and of the tab pages, and the pages themselves; the parts that Qt's
// widgets build inside themselves (a spin box's editor, a tab widget's tab
// bar and its scroll buttons) are not the form's.
QList<QWidget *> formCensus(QWidget *dialog)
{
    // A queue walk, one container at a time, so a container always comes before what it holds. The
    // dialog itself is the starting point and is not in the result; callers that want it add it.
    QList<QWidget *> found;
    QList<QWidget *> containers { dialog };
    while (!containers.isEmpty()) {
        QWidget *container = containers.takeFirst();
        // Direct children only: a recursive search would also return the parts Qt builds inside
        // spin boxes, combo boxes and tab widgets.
        const QList<QWidget *> children
            = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            found << child;
            // Only group boxes and tab pages join the queue. Anything else counts as a leaf, which
            // is what keeps a widget's inner parts out of the result.
            if (qstrcmp(child->metaObject()->className(), "QGroupBox") == 0)
                containers << child;
            // A page is a child of the stack inside the tab widget, not of the tab widget itself,
            // so the search above cannot see it. Queueing the page also reaches a tab widget
            // nested in it when its turn comes.
            if (auto *tabs = qobject_cast<QTabWidget *>(child)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    found << tabs->widget(i);
                    containers << tabs->widget(i);
                }
            }
        }
    }
    return found;
}

// Takes apart a table text that lists several items, such as "A|B" into "A" and "B". An empty
// string gives one empty part, not an empty list, so callers have to deal with empty texts first.
QStringList split(const char *joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'));
}

// Returns the text a row of the table describes, read from the widget.
QString shownText(QWidget *widget)
{
    // The class name is matched exactly, where qobject_cast would also accept subclasses. The
    // match is also what makes the static casts below valid.
    const QByteArray cls = widget->metaObject()->className();
    if (cls == "QLabel")
        return static_cast<QLabel *>(widget)->text();
    if (cls == "QPushButton" || cls == "QCheckBox")
        return static_cast<QAbstractButton *>(widget)->text();
    if (cls == "QGroupBox")
        return static_cast<QGroupBox *>(widget)->title();
    if (cls == "QSpinBox")
        return static_cast<QSpinBox *>(widget)->suffix();
    if (cls == "QLineEdit")
        return static_cast<QLineEdit *>(widget)->text();
    // Several texts are joined with the same "|" the table uses, so that the result can be
    // compared with a row directly and split() can undo it.
    QStringList parts;
    if (cls == "QComboBox") {
        auto *box = static_cast<QComboBox *>(widget);
        for (int i = 0; i < box->count(); ++i)
            parts << box->itemText(i);
        return parts.join(QLatin1Char('|'));
    }
    if (cls == "QTabWidget") {
        auto *tabs = static_cast<QTabWidget *>(widget);
        for (int i = 0; i < tabs->count(); ++i)
            parts << tabs->tabText(i);
        return parts.join(QLatin1Char('|'));
    }
    // Plain widgets and the button box have no text of their own here, so their table rows must
    // have an empty text for widgets() to pass.
    return QString();
}

// The label a screen reader should name an input or colour preview after: the
// one on its row, that is, in the same parent, with its middle within the
// input's height, the nearest of those that start left of the input.
QLabel *labelBeside(QWidget *input)
{
    // Stays null when no label is on the row; expectedAccessibleName() turns that into an empty
    // string, which accessibleNames() reports as a failure.
    QLabel *nearest = nullptr;
    // Geometry is relative to the parent, so positions can only be compared between siblings.
    const QList<QLabel *> labels
        = input->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        // An input at y 20 with height 30 spans 20 to 49, as bottom() is the last row inside the
        // rectangle. A label whose middle is at 34 is on its row, one whose middle is at 50 is
        // not.
        const int middle = label->geometry().center().y();
        if (middle < input->geometry().top() || middle > input->geometry().bottom()
            || label->x() >= input->x())
            continue;
        // Of the labels to the left, the one with the greatest x wins. With labels at x 10 and 200
        // and the input at 280, the one at 200 is taken, so a row can hold two pairs of label and
        // input.
        if (!nearest || label->x() > nearest->x())
            nearest = label;
    }
    return nearest;
}

// The spoken form of a tab widget's titles, with " / " between them; shownText() joins the same
// titles with "|" to match the table.
QString joinedTabTitles(const QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles.join(QStringLiteral(" / "));
}

// What a screen reader should announce for a widget of the form, from what
// the form shows: a widget's own text or title, a page's tab title, an input's
// or a colour preview's label on its row, a colour button's preview and text.
QString expectedAccessibleName(QWidget *widget)
{
    const QByteArray cls = widget->metaObject()->className();
    // Pages are tested for first, because a page and a colour preview are both plain QWidgets and
    // only the parent tells them apart. Without this a page would fall through to the search for a
    // label beside it.
    if (auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget())) {
        auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
        return tabs ? tabs->tabText(tabs->indexOf(widget)) : QString();
    }
    // Trimmed, so that spaces used to pad a text on screen are not expected in the spoken name.
    if (cls == "QLabel" || cls == "QCheckBox" || cls == "QGroupBox")
        return shownText(widget).trimmed();
    if (cls == "QTabWidget")
        return joinedTabTitles(static_cast<QTabWidget *>(widget));
    // The button texts are read from the buttons, not written out here, since Qt supplies them and
    // they can vary with language and platform.
    if (cls == "QDialogButtonBox") {
        QStringList texts;
        const QList<QAbstractButton *> buttons = static_cast<QDialogButtonBox *>(widget)->buttons();
        for (QAbstractButton *button : buttons)
            texts << button->text();
        return texts.join(QLatin1Char(' '));
    }
    // The preview is found through the button's name: cpuWorkColorPushButton gives cpuWorkWidget.
    // The call for the preview then ends at the label on its row, so the button is expected to be
    // called "工作颜色 选择颜色". Renaming one of the pair without the other leaves an empty name and
    // fails the test.
    if (cls == "QPushButton") {
        QString previewName = widget->objectName();
        previewName.replace(QLatin1String("ColorPushButton"), QLatin1String("Widget"));
        QWidget *preview = widget->parentWidget()->findChild<QWidget *>(previewName);
        return preview ? expectedAccessibleName(preview) + QLatin1Char(' ')
                + static_cast<QPushButton *>(widget)->text()
                       : QString();
    }
    // What is left are spin boxes, combo boxes, line edits and colour previews, which have no
    // caption of their own.
    const QLabel *label = labelBeside(widget);
    return label ? label->text().trimmed() : QString();
}

// The widgets of Qt's own that the form's widgets are made of and that a
// screen reader, or the dock, meets when they are shown: each spin box's
// editor, each tab widget's tab bar and page stack.
QList<QWidget *> innerParts(QWidget *dialog)
{
    // A part that cannot be found goes into the list as a null pointer, so the count stays the
    // same and innerPartsAreNamed() has to check each entry before using it.
    QList<QWidget *> parts;
    const QList<QSpinBox *> spinBoxes = dialog->findChildren<QSpinBox *>();
    for (QSpinBox *box : spinBoxes)
        parts << box->findChild<QLineEdit *>();
    const QList<QTabWidget *> tabWidgets = dialog->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : tabWidgets) {
        // Limited to direct children so that the search cannot return the stack of another tab
        // widget nested in one of the pages.
        parts << tabs->tabBar()
              << tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
    return parts;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each data row of those
// that have a _data slot, so no test sees what another did to the form. Most tests use the bare
// form on a plain QDialog; those that need the real dialog's behaviour make their own
// pluginSettingDialog.
class TestSettingForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void widgets_data();
    void widgets();
    void census();
    void pointersInCreationOrder();
    void creationOrderPerParent();
    void dialogWindow();
    void keepsAPresetObjectName();
    void spinBoxes_data();
    void spinBoxes();
    void borderRadiusStepsToEitherEnd_data();
    void borderRadiusStepsToEitherEnd();
    void comboBoxes();
    void interfaceNameOnlyForOneInterface();
    void lineEditsHoldFiftyCharacters();
    void tabsOpenOnTheirPages();
    void colourPairs();
    void oneWidgetPerSettingKey();
    void buttonBoxAcceptsAndRejects_data();
    void buttonBoxAcceptsAndRejects();
    void accessibleNames_data();
    void accessibleNames();
    void innerPartsAreNamed();
    void namesTellSiblingsApart();
    void namedBeforeAsked_data();
    void namedBeforeAsked();
    void popupsNamedBeforeAsked_data();
    void popupsNamedBeforeAsked();
    void textsGoThroughTranslation();
    void renders_data();
    void renders();

private:
    // The widgets are children of this dialog and go with it; the form object below only holds
    // pointers to them.
    std::unique_ptr<QDialog> dialog;
    std::unique_ptr<Ui_pluginSettingDialog> ui;
};

// setupUi() fills a plain QDialog, so whatever the tests see on this dialog comes from the form
// alone, without the real dialog's code or any settings.
void TestSettingForm::init()
{
    dialog.reset(new QDialog);
    ui.reset(new Ui_pluginSettingDialog);
    ui->setupUi(dialog.get());
}

void TestSettingForm::cleanup()
{
    // The form goes first, so that its pointers never outlive the widgets they point to.
    ui.reset();
    dialog.reset();
}

void TestSettingForm::widgets_data()
{
    QTest::addColumn<int>("row");
    // Only the index goes into the data table and the test looks the row up again. The widget's
    // name becomes the row's name, so a failure says which widget it is about.
    for (int i = 0; i < int(std::size(Form::widgets)); ++i)
        QTest::newRow(Form::widgets[i].name) << i;
}

void TestSettingForm::widgets()
{
    QFETCH(int, row);
    const Form::Widget &expected = Form::widgets[row];
    // Asks for all widgets of that name, not the first one, so that a name used twice fails here.
    const QList<QWidget *> named = dialog->findChildren<QWidget *>(expected.name);
    QCOMPARE(named.size(), 1);
    QWidget *widget = named.first();
    QCOMPARE(widget->metaObject()->className(), expected.className);
    QCOMPARE(shownText(widget), QString::fromUtf8(expected.text));

    // A row whose parent is a tab widget describes a page. Its real parent is Qt's inner stack, so
    // membership is checked through indexOf(), and its geometry is left out because the tab widget
    // sets that itself. For rows directly on the dialog this search finds nothing, as a widget is
    // not among its own children.
    auto *tabs = dialog->findChild<QTabWidget *>(expected.parent);
    if (tabs) {
        QVERIFY(tabs->indexOf(widget) >= 0);
    } else {
        QVERIFY(widget->parentWidget());
        QCOMPARE(widget->parentWidget()->objectName(), QString::fromUtf8(expected.parent));
        QCOMPARE(widget->geometry(), expected.geometry);
    }
}

void TestSettingForm::census()
{
    const QList<QWidget *> widgets = formCensus(dialog.get());
    QMap<QString, int> perClass;
    QSet<QString> names;
    for (QWidget *widget : widgets) {
        ++perClass[QString::fromLatin1(widget->metaObject()->className())];
        QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
        names.insert(widget->objectName());
    }
    // The counts add up to the 96 checked below. The 15 plain QWidgets are the ten colour previews
    // and the five tab pages, two outer and three inner.
    const QMap<QString, int> expected { { "QLabel", 35 },    { "QSpinBox", 15 },
                                        { "QWidget", 15 },   { "QPushButton", 10 },
                                        { "QLineEdit", 5 },  { "QCheckBox", 4 },
                                        { "QGroupBox", 4 },  { "QComboBox", 5 },
                                        { "QTabWidget", 2 }, { "QDialogButtonBox", 1 } };
    QCOMPARE(perClass, expected);
    QCOMPARE(widgets.size(), 96);
    QSet<QString> tableNames;
    for (const Form::Widget &row : Form::widgets)
        tableNames.insert(QString::fromUtf8(row.name));
    // Comparing the sets works both ways: a widget missing from the table fails, and so does a
    // table row without a widget.
    QCOMPARE(names, tableNames);
}

void TestSettingForm::pointersInCreationOrder()
{
    // Each pointer holds the widget of its own name, and the members come in
    // the order the widgets are made.
    std::vector<std::size_t> offsets;
// For each name the macro checks the pointer, checks that it leads to the widget of that name, and
// records where the member lies in the class, in the order FORM_POINTERS lists them.
#define CHECK_POINTER(name) \
    QVERIFY(ui->name); \
    QCOMPARE(ui->name->objectName(), QStringLiteral(#name)); \
    offsets.push_back(offsetof(Ui_pluginSettingDialog, name));
    FORM_POINTERS(CHECK_POINTER)
#undef CHECK_POINTER
    QCOMPARE(offsets.size(), std::size_t(96));
    // Strictly rising offsets mean the members are declared in the order of the list. The message
    // takes its name from the table, so the list and the table have to run in the same order for
    // it to name the right widget.
    for (std::size_t i = 1; i < offsets.size(); ++i)
        QVERIFY2(offsets[i - 1] < offsets[i], Form::widgets[i].name);
}

void TestSettingForm::creationOrderPerParent()
{
    // Groups the table by parent. The map sorts the parents, but each list keeps the table's
    // order, and that order is what is compared.
    QMap<QString, QStringList> expected;
    for (const Form::Widget &row : Form::widgets)
        expected[QString::fromUtf8(row.parent)] << QString::fromUtf8(row.name);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The dialog has to be taken directly, since findChild() looks only below the widget it is
        // called on.
        QWidget *parent = it.key() == QLatin1String("pluginSettingDialog")
            ? dialog.get()
            : dialog->findChild<QWidget *>(it.key());
        QVERIFY2(parent, qPrintable(it.key()));
        QStringList actual;
        if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
            for (int i = 0; i < tabs->count(); ++i)
                actual << tabs->widget(i)->objectName();
        } else {
            // Qt keeps children in the order they were added, so this list shows the creation
            // order. Calling raise() or lower() on a widget moves it within that list and would
            // fail the comparison.
            const QList<QWidget *> children
                = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget *child : children)
                actual << child->objectName();
        }
        QCOMPARE(actual, it.value());
    }
}

void TestSettingForm::dialogWindow()
{
    QCOMPARE(dialog->objectName(), QStringLiteral("pluginSettingDialog"));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->size(), QSize(700, 550));
    // Minimum and maximum equal to the size are what fix the window; the resize() calls below show
    // the effect on the real dialog.
    QCOMPARE(dialog->minimumSize(), QSize(700, 550));
    QCOMPARE(dialog->maximumSize(), QSize(700, 550));
    QCOMPARE(dialog->styleSheet(), QString());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("系统监控插件设置"));

    // The real dialog cannot be resized either.
    Settings empty;
    pluginSettingDialog real(&empty, nullptr);
    real.show();
    QVERIFY(QTest::qWaitForWindowExposed(&real));
    // Tried in both directions, since the maximum size stops the first call and the minimum size
    // the second.
    real.resize(900, 700);
    QCOMPARE(real.size(), QSize(700, 550));
    real.resize(300, 200);
    QCOMPARE(real.size(), QSize(700, 550));
    QCOMPARE(real.metaObject()->className(), "pluginSettingDialog");
    QVERIFY(real.parentWidget() == nullptr);
}

// setupUi() may name the dialog only if it has no name yet. The shared dialog was already named in
// init(), so this needs one of its own.
void TestSettingForm::keepsAPresetObjectName()
{
    QDialog named;
    named.setObjectName(QStringLiteral("custom"));
    Ui_pluginSettingDialog form;
    form.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("custom"));
}

void TestSettingForm::spinBoxes_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(Form::spinBoxes)); ++i)
        QTest::newRow(Form::spinBoxes[i].name) << i;
}

void TestSettingForm::spinBoxes()
{
    QFETCH(int, row);
    const Form::Spin &expected = Form::spinBoxes[row];
    auto *box = dialog->findChild<QSpinBox *>(expected.name);
    QVERIFY(box);
    QCOMPARE(box->minimum(), expected.minimum);
    QCOMPARE(box->maximum(), expected.maximum);
    QCOMPARE(box->singleStep(), expected.step);
    QCOMPARE(box->value(), expected.value);
    QCOMPARE(box->suffix(), QString::fromUtf8(expected.suffix));
    QCOMPARE(box->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    QVERIFY(!box->wrapping());

    // One step each way from the starting value, bounded to the range.
    box->stepUp();
    QCOMPARE(box->value(), qMin(expected.value + expected.step, expected.maximum));
    // Back to the start, so that the step down is measured from the same value as the step up.
    box->setValue(expected.value);
    box->stepDown();
    QCOMPARE(box->value(), qMax(expected.value - expected.step, expected.minimum));
}

// The three boxes for the corner radius, one for each chart.
void TestSettingForm::borderRadiusStepsToEitherEnd_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("cpu") << QStringLiteral("cpuBorderRoundSpinBox");
    QTest::newRow("memory") << QStringLiteral("memBorderRoundSpinBox");
    QTest::newRow("network") << QStringLiteral("netBorderRoundSpinBox");
}

void TestSettingForm::borderRadiusStepsToEitherEnd()
{
    QFETCH(QString, name);
    auto *box = dialog->findChild<QSpinBox *>(name);
    QVERIFY(box);
    // From 30 a single step must reach 99 one way and 0 the other, which takes a step of at least
    // 69 that is cut off at the ends of the range.
    box->setValue(30);
    box->stepBy(1);
    QCOMPARE(box->value(), 99);
    box->setValue(30);
    box->stepBy(-1);
    QCOMPARE(box->value(), 0);
    // Through the keyboard as the user steps.
    box->setValue(30);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 99);
    // This step starts from the 99 the last key press left, so going straight to 0 takes a step of
    // at least 99, more than the calls above ask for.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), 0);
}

void TestSettingForm::comboBoxes()
{
    QCOMPARE(ui->displayContentComboBox->currentIndex(), 0);
    QCOMPARE(ui->fontColorComboBox->currentIndex(), 0);
    QCOMPARE(ui->fontColorComboBox->currentText(), QStringLiteral("白色"));
    QCOMPARE(ui->batInfoComboBox->currentIndex(), 0);
    QCOMPARE(ui->batInfoComboBox->currentText(), QStringLiteral("关闭"));
    // Only the width has a minimum; a height of 0 sets none.
    QCOMPARE(ui->fontColorComboBox->minimumSize(), QSize(80, 0));
    QCOMPARE(ui->batInfoComboBox->minimumSize(), QSize(80, 0));
    QCOMPARE(ui->netInterfaceComboBox->currentIndex(), 0);
    QCOMPARE(ui->netScaleComboBox->currentIndex(), 0);
    for (QComboBox *box : { ui->displayContentComboBox, ui->fontColorComboBox, ui->batInfoComboBox,
                            ui->netInterfaceComboBox, ui->netScaleComboBox })
        QVERIFY(!box->isEditable());
}

void TestSettingForm::interfaceNameOnlyForOneInterface()
{
    // The name is what the kernel allows, and only editable where it counts.
    QCOMPARE(ui->netInterfaceLineEdit->maxLength(), 15);
    // The text has 17 characters and the first 15 are kept. Setting text from code works while the
    // field is disabled; only the user's typing is blocked.
    ui->netInterfaceLineEdit->setText(QStringLiteral("enp0s31f6-toolong"));
    QCOMPARE(ui->netInterfaceLineEdit->text(), QStringLiteral("enp0s31f6-toolo"));
    QVERIFY(!ui->netInterfaceLineEdit->isEnabled());
    // The field must follow the combo box on a plain QDialog, so the link between them has to be
    // made by setupUi(), not by the real dialog's code. Index 0, the starting choice, and index 1
    // leave the field disabled; only 2 enables it.
    ui->netInterfaceComboBox->setCurrentIndex(2);
    QVERIFY(ui->netInterfaceLineEdit->isEnabled());
    ui->netInterfaceComboBox->setCurrentIndex(1);
    QVERIFY(!ui->netInterfaceLineEdit->isEnabled());
}

void TestSettingForm::lineEditsHoldFiftyCharacters()
{
    const QString sixty(60, QLatin1Char('x'));
    // The fifth line edit, the interface name, has its own shorter limit and is tested above.
    for (QLineEdit *edit : { ui->cpuDiyWordLineEdit, ui->memDiyWordLineEdit,
                             ui->upNetspeedDiyWordLineEdit, ui->downNetspeedDiyWordLineEdit }) {
        QCOMPARE(edit->maxLength(), 50);
        edit->setText(sixty);
        QCOMPARE(edit->text(), QString(50, QLatin1Char('x')));
    }
}

void TestSettingForm::tabsOpenOnTheirPages()
{
    QCOMPARE(ui->tabWidget->currentWidget(), ui->tab_wordModeSettings);
    // The inner tab widget opens on its third page, not its first. Index, page and title are all
    // checked, so reordering the tabs fails even if the index stays the same.
    QCOMPARE(ui->tabWidget_2->currentIndex(), 2);
    QCOMPARE(ui->tabWidget_2->currentWidget(), ui->tab);
    QCOMPARE(ui->tabWidget_2->tabText(ui->tabWidget_2->currentIndex()), QStringLiteral("网络图表"));
}

void TestSettingForm::colourPairs()
{
    // The pattern matches anywhere in a name; the endsWith() check below makes sure it stands at
    // the end, where the replacement is meant to act.
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>(
        QRegularExpression(QStringLiteral("ColorPushButton")));
    QCOMPARE(buttons.size(), 10);
    QSet<QString> previews;
    for (QPushButton *button : buttons) {
        QCOMPARE(button->metaObject()->className(), "QPushButton");
        QCOMPARE(button->text(), QStringLiteral("选择颜色"));
        QString name = button->objectName();
        QVERIFY(name.endsWith(QLatin1String("ColorPushButton")));
        // The same rule of names as in expectedAccessibleName(): memUsedColorPushButton belongs to
        // memUsedWidget.
        name.replace(QLatin1String("ColorPushButton"), QLatin1String("Widget"));
        const QList<QWidget *> matches = dialog->findChildren<QWidget *>(name);
        QCOMPARE(matches.size(), 1);
        QWidget *preview = matches.first();
        QCOMPARE(preview->metaObject()->className(), "QWidget");
        // The pair must share a parent, because expectedAccessibleName() looks for the preview
        // only under the button's parent.
        QCOMPARE(preview->parentWidget(), button->parentWidget());
        QVERIFY(!preview->autoFillBackground());
        // Compared character by character, so the two spaces count.
        QCOMPARE(preview->styleSheet(), QStringLiteral("border:1px solid  black;"));
        previews.insert(name);
    }
    QSet<QString> colourKeys;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        if (item.key.endsWith(QLatin1String("Widget")))
            colourKeys.insert(item.key);
    }
    // Each preview must be stored under a setting key of its own name, and each key ending in
    // "Widget" must have a preview. A colour added on one side only fails here.
    QCOMPARE(previews, colourKeys);
}

void TestSettingForm::oneWidgetPerSettingKey()
{
    // The end of a key tells the class of its widget: fontColorComboBox must be a QComboBox. A key
    // with none of these endings leaves the expected class empty and so fails the comparison.
    const QList<QPair<QString, QByteArray>> kinds {
        { "CheckBox", "QCheckBox" }, { "ComboBox", "QComboBox" }, { "SpinBox", "QSpinBox" },
        { "LineEdit", "QLineEdit" }, { "Widget", "QWidget" },
    };
    QSet<QString> keys;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        keys.insert(item.key);
        const QList<QWidget *> matches = dialog->findChildren<QWidget *>(item.key);
        QVERIFY2(matches.size() == 1, qPrintable(item.key));
        QByteArray expectedClass;
        for (const auto &kind : kinds) {
            if (item.key.endsWith(kind.first))
                expectedClass = kind.second;
        }
        QCOMPARE(QByteArray(matches.first()->metaObject()->className()), expectedClass);
    }
    // The same number as in census(): 15 spin boxes, 10 previews, 5 line edits, 5 combo boxes and
    // 4 check boxes. A set is counted, so a key listed twice would not make up for one that is
    // missing.
    QCOMPARE(keys.size(), 39);
}

void TestSettingForm::buttonBoxAcceptsAndRejects_data()
{
    // Both enums travel as int, which needs no registration with the meta type system; the button
    // is turned back into its enum at the click.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void TestSettingForm::buttonBoxAcceptsAndRejects()
{
    QFETCH(int, button);
    QFETCH(int, result);
    QCOMPARE(ui->buttonBox->orientation(), Qt::Horizontal);
    QCOMPARE(ui->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The spy must be in place before the click. Exactly one signal is expected, so a button
    // connected twice, or to both accept and reject, does not pass unnoticed.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(ui->buttonBox->button(QDialogButtonBox::StandardButton(button)),
                      Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), result);
    QVERIFY(!dialog->isVisible());
}

void TestSettingForm::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    for (const Form::Widget &row : Form::widgets)
        QTest::newRow(row.name) << QString::fromUtf8(row.name);
}

void TestSettingForm::accessibleNames()
{
    QFETCH(QString, name);
    QWidget *widget = dialog->findChild<QWidget *>(name);
    QVERIFY(widget);
    // The expected name is worked out from the texts and positions on the form, so moving a label
    // away from its input fails here although no text has changed.
    const QString expected = expectedAccessibleName(widget);
    // Checked before the comparison; otherwise a widget with no name and nothing to take one from
    // would pass as equal.
    QVERIFY2(!expected.isEmpty(), "the form shows nothing to name the widget after");
    QCOMPARE(widget->accessibleName(), expected);
}

void TestSettingForm::innerPartsAreNamed()
{
    QCOMPARE(dialog->accessibleName(), QStringLiteral("系统监控插件设置"));
    const QList<QWidget *> parts = innerParts(dialog.get());
    // 15 editors, one for each spin box, and a tab bar and a page stack for each of the two tab
    // widgets: 19 in all.
    QCOMPARE(parts.size(), 15 + 2 * 2);
    for (QWidget *part : parts) {
        QVERIFY(part);
        // The parent of an editor is its spin box, and that of a tab bar or stack is its tab
        // widget, so each part must carry exactly its owner's name.
        QWidget *owner = part->parentWidget();
        QVERIFY2(!part->accessibleName().isEmpty(), qPrintable(owner->objectName()));
        QCOMPARE(part->accessibleName(), owner->accessibleName());
    }
    QCOMPARE(ui->tabWidget->tabBar()->accessibleName(),
             QStringLiteral("文字模式设置 / 图表模式设置"));
    QCOMPARE(ui->updateIntervalSpinBox->findChild<QLineEdit *>()->accessibleName(),
             QStringLiteral("更新间隔："));
}

void TestSettingForm::namesTellSiblingsApart()
{
    // A label shares its name with the input beside it, which a screen reader
    // tells apart by their roles; the inputs, previews and buttons of one page
    // or group each have a name of their own.
    QList<QWidget *> containers { dialog.get() };
    // The census leaves out the dialog, which is why the list starts with it. Widgets without form
    // children of their own simply add nothing to check.
    containers << formCensus(dialog.get());
    for (QWidget *container : qAsConst(containers)) {
        // A new map for each container: two groups may both have a widget of the same spoken name,
        // but one group may not have two. It maps the spoken name to the object name, so that a
        // failure can name both widgets.
        QMap<QString, QString> seen;
        const QList<QWidget *> children
            = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // Qt's own parts (a button box's buttons, a spin box's editor)
            // are not the form's.
            if (qobject_cast<QLabel *>(child) || child->objectName().isEmpty()
                || child->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QString accessibleName = child->accessibleName();
            QVERIFY2(!seen.contains(accessibleName),
                     qPrintable(QStringLiteral("%1 and %2 are both announced as %3")
                                    .arg(seen.value(accessibleName), child->objectName(),
                                         accessibleName)));
            seen.insert(accessibleName, child->objectName());
        }
    }
}

namespace {

// Every known setting at its default value, so that the real dialog fills each of its widgets as
// it would for a user who has changed nothing.
Settings defaultSettings()
{
    Settings defaults;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems)
        defaults.insert(item.key, item.defaultValue);
    return defaults;
}

// The dialog shown on one page: the outer tab and, in chart mode, the chart's.
bool showOnPage(QDialog &dialog, int outerPage, int innerPage)
{
    // Both pages are chosen before show(), so the wanted page is the first one shown. Changing
    // tabs afterwards would show the starting page first and let Qt ask about its widgets too.
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(outerPage);
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget_2"))->setCurrentIndex(innerPage);
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

// Each page of the dialog: the outer tab and, in chart mode, the chart's tab.
void addPageRows()
{
    QTest::addColumn<int>("outerPage");
    QTest::addColumn<int>("innerPage");
    // The inner page has no effect on what is seen in text mode; 2 is the page the form opens on.
    QTest::newRow("text mode") << 0 << 2;
    QTest::newRow("chart mode, CPU") << 1 << 0;
    QTest::newRow("chart mode, memory") << 1 << 1;
    QTest::newRow("chart mode, network") << 1 << 2;
}

} // namespace

void TestSettingForm::namedBeforeAsked_data()
{
    addPageRows();
}

void TestSettingForm::namedBeforeAsked()
{
    QFETCH(int, outerPage);
    QFETCH(int, innerPage);
    // The dock's accessibility factory logs a warning for every widget Qt asks
    // it about without a name, and Qt asks once, at the widget's first value,
    // text or showing: watched from before the dialog is made, with every
    // setting in it, on each page.
    NamelessProbe probe;
    Settings defaults = defaultSettings();
    pluginSettingDialog real(&defaults, nullptr);
    QVERIFY(showOnPage(real, outerPage, innerPage));

    // The form's widgets, Qt's parts inside them and the dialog itself, which neither function
    // returns.
    QList<QWidget *> ours = formCensus(&real) << innerParts(&real) << &real;
    QCOMPARE(probe.askedWithoutName(ours), QStringList());
    // The probe saw what the dock would: every widget on the page shown.
    int asked = 0;
    for (QWidget *widget : qAsConst(ours)) {
        // Pages that are not shown are left out here, since Qt need not have asked about their
        // widgets. The check for missing names above covers the whole list.
        if (widget->isVisibleTo(&real) && widget != &real) {
            QVERIFY2(probe.asked(widget), qPrintable(widget->objectName()));
            ++asked;
        }
    }
    // Keeps the test from passing on a nearly empty page, where the loop would have had little to
    // check.
    QVERIFY(asked >= 20);
}

void TestSettingForm::popupsNamedBeforeAsked_data()
{
    // All three on the text mode's page, the first one shown.
    QTest::addColumn<QString>("box");
    QTest::newRow("display content") << QStringLiteral("displayContentComboBox");
    QTest::newRow("font colour") << QStringLiteral("fontColorComboBox");
    QTest::newRow("battery in the tooltip") << QStringLiteral("batInfoComboBox");
}

void TestSettingForm::popupsNamedBeforeAsked()
{
    QFETCH(QString, box);
    // A combo box's popup is a window of its own, its list and the frame
    // around it widgets of their own, which Qt asks about when the popup
    // first opens, and again on each walk of a screen reader.
    NamelessProbe probe;
    Settings defaults = defaultSettings();
    pluginSettingDialog real(&defaults, nullptr);
    QVERIFY(showOnPage(real, 0, 0));
    auto *combo = real.findChild<QComboBox *>(box);
    QVERIFY(combo && combo->isVisible());
    combo->showPopup();
    // The list's window is the popup's own frame. Were it still the dialog, the checks below would
    // look at the wrong widgets, hence the comparison on the next line.
    QWidget *popup = combo->view()->window();
    QVERIFY(popup != &real);
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // findChildren() does not return the popup itself, so it is added by hand.
    const QList<QWidget *> parts = popup->findChildren<QWidget *>() << popup;
    const QStringList nameless = probe.askedWithoutName(parts);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    // An empty list of nameless widgets proves nothing if Qt never asked, so the list and its
    // frame must both have been asked about.
    QVERIFY(probe.asked(combo->view()));
    QVERIFY(probe.asked(popup));
    QCOMPARE(combo->view()->accessibleName(), combo->accessibleName());
    combo->hidePopup();
}

void TestSettingForm::textsGoThroughTranslation()
{
    // Puts « and » around each text looked up in the context "pluginSettingDialog". A text the
    // form sets without a lookup, or in another context, stays unmarked and stands out.
    MarkingTranslator translator("pluginSettingDialog");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The shared form took its texts in init(), before this translator was installed, so a second
    // one is built. The translator can go right after setupUi(): a plain QDialog does not fetch
    // the form's texts again, so the marks stay.
    QDialog translated;
    Ui_pluginSettingDialog form;
    form.setupUi(&translated);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated.windowTitle(), QStringLiteral("«系统监控插件设置»"));
    for (const Form::Widget &row : Form::widgets) {
        // Rows without text are skipped, as split() would turn one into a single empty part and
        // the test would expect "«»".
        if (!*row.text)
            continue;
        QStringList marked;
        // Each item or tab title is looked up by itself, so a row "A|B" must show as "«A»|«B»",
        // not "«A|B»".
        for (const QString &part : split(row.text))
            marked << QStringLiteral("«") + part + QStringLiteral("»");
        QWidget *widget = translated.findChild<QWidget *>(row.name);
        QCOMPARE(shownText(widget), marked.join(QLatin1Char('|')));
    }
    // Accessible names too, as they are taken from the texts; the button
    // box's come from Qt's own buttons.
    QCOMPARE(translated.accessibleName(), QStringLiteral("«系统监控插件设置»"));
    const QList<QWidget *> named = formCensus(&translated) << innerParts(&translated);
    for (QWidget *widget : named) {
        if (widget == form.buttonBox)
            continue;
        // Only the two ends are checked, because a name may be put together from several marked
        // texts, like the button's below.
        QVERIFY2(widget->accessibleName().startsWith(QStringLiteral("«"))
                     && widget->accessibleName().endsWith(QStringLiteral("»")),
                 qPrintable(widget->objectName() + QLatin1Char(' ') + widget->accessibleName()));
    }
    QCOMPARE(form.cpuWorkColorPushButton->accessibleName(),
             QStringLiteral("«工作颜色» «选择颜色»"));
    QCOMPARE(form.label_13->accessibleName(), QStringLiteral("«控件间隔：»"));

    // The combo boxes whose current text the form names still show their
    // first item once that text has gone through the lookup.
    QCOMPARE(form.fontColorComboBox->currentIndex(), 0);
    QCOMPARE(form.batInfoComboBox->currentIndex(), 0);
}

void TestSettingForm::renders_data()
{
    addPageRows();
}

void TestSettingForm::renders()
{
    QFETCH(int, outerPage);
    QFETCH(int, innerPage);
    // Opaque colours, so that each preview's pixels are its colour exactly.
    Settings map;
    const QStringList previews { "cpuWorkWidget",      "cpuBorderWidget", "cpuBackgroundWidget",
                                 "memUsedWidget",      "memBorderWidget", "memBackgroundWidget",
                                 "netUpWidget",        "netDownWidget",   "netBorderWidget",
                                 "netBackgroundWidget" };
    // Ten hues 36 degrees apart, from 0 to 324, so that no two previews share a colour and a
    // mix-up shows. The position in the list is what ties a preview to its hue in the last loop.
    for (int i = 0; i < previews.size(); ++i)
        map.insert(previews.at(i), QColor::fromHsv(i * 36, 255, 200));
    pluginSettingDialog real(&map, nullptr);
    auto *outer = real.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *inner = real.findChild<QTabWidget *>(QStringLiteral("tabWidget_2"));
    outer->setCurrentIndex(outerPage);
    inner->setCurrentIndex(innerPage);
    real.show();
    QVERIFY(QTest::qWaitForWindowExposed(&real));

    const QPixmap pixmap = real.grab();
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // On a scaled screen the picture has more pixels than the dialog has units: at a ratio of 1.5,
    // 700 by 550 becomes 1050 by 825.
    const qreal ratio = pixmap.devicePixelRatio();
    QCOMPARE(image.size(), (QSizeF(700, 550) * ratio).toSize());
    // The picture is kept for looking at; the checks below read the image in memory.
    image.save(
        QStringLiteral(TEST_BINARY_DIR "/settingdialog-%1-%2.png").arg(outerPage).arg(innerPage));

    // Where a widget lies in the image: first from its own coordinates to the dialog's, as its
    // position is relative to its parent, then from units to pixels.
    const auto region = [&](QWidget *widget) {
        const QRect inDialog(widget->mapTo(&real, QPoint(0, 0)), widget->size());
        return QRect((QPointF(inDialog.topLeft()) * ratio).toPoint(),
                     (QSizeF(inDialog.size()) * ratio).toSize());
    };
    // Counts the different colours in a rectangle. A place where nothing is drawn on a flat
    // background gives 1, so 2 or more means something is there.
    const auto colours = [&](const QRect &rect) {
        QSet<QRgb> seen;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };

    // Every framed widget on the page shows draws something at its place,
    // whatever fonts the machine has.
    const QList<QWidget *> widgets = real.findChildren<QWidget *>();
    int checked = 0;
    for (QWidget *widget : widgets) {
        const QByteArray cls = widget->metaObject()->className();
        static const QList<QByteArray> framed { "QSpinBox",    "QComboBox", "QLineEdit",
                                                "QPushButton", "QGroupBox", "QTabWidget",
                                                "QCheckBox" };
        // Leaves out Qt's inner parts, which have no name or one starting with "qt_", and widgets
        // on pages that are not shown, which have no pixels in the image.
        if (!framed.contains(cls) || widget->objectName().isEmpty()
            || widget->objectName().startsWith(QLatin1String("qt_")) || !widget->isVisibleTo(&real))
            continue;
        QVERIFY2(colours(region(widget)) >= 2, widget->objectName().toLatin1());
        ++checked;
    }
    // Makes sure the loop really looked at a page's worth of widgets and did not pass by skipping
    // them all.
    QVERIFY(checked >= 8);

    // The previews on the page show their colour.
    for (int i = 0; i < previews.size(); ++i) {
        QWidget *preview = real.findChild<QWidget *>(previews.at(i));
        if (!preview->isVisibleTo(&real))
            continue;
        // The centre is read to stay clear of the border drawn round the preview.
        const QPoint centre = region(preview).center();
        // QColor also compares how a colour is specified, so the HSV colour is turned into RGB
        // before it can equal a pixel. For i = 1 the hue is 36, which gives red 200, green 120,
        // blue 0.
        QCOMPARE(QColor(image.pixel(centre)), QColor::fromHsv(i * 36, 255, 200).toRgb());
    }
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettingForm)
#include "tst_settingform.moc"
