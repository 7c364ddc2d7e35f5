// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of both dialogs fits its widget in every language: the settings
// dialog has fixed geometry and no layouts, so a translation that runs longer
// than the original is cut off, or elided, by the widget or by a parent that
// ends before it. Each widget is measured as Qt's style places the text, in
// deepin's standard font and in Debian's, at the desktop's default size and
// one size larger. The form was made for the default size: at the larger one
// even the original runs past some widgets, and a translation may run as far.
#include "aboutdialog.h"
#include "nimbetplugin.h"
#include "pluginsettingdialog.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// The deepin desktop's standard font, in pixels, and the size the desktop's
// setting offers next above it.
const int defaultPixelSize = 14;
const int largerPixelSize = 15;

// The part of `widget`, in its own coordinates, that no ancestor clips away.
QRect visibleRect(const QWidget *widget)
{
    QRect visible = widget->rect();
    QPoint origin;
    for (const QWidget *child = widget; !child->isWindow(); child = child->parentWidget()) {
        origin += child->pos();
        visible &= child->parentWidget()->rect().translated(-origin);
    }
    return visible;
}

struct Measured
{
    QString text;
    QRect area;   // where the widget lets the text go
    QRectF drawn; // the ink of the text where the style puts it
};

// What a text's letters cover where `widget` draws it in `area`: a cut that
// falls on a full-width colon's empty half, or a trailing space, cuts nothing.
QRectF textRect(const QWidget *widget, const QRect &area, int alignment, const QString &text)
{
    const QFontMetrics metrics = widget->fontMetrics();
    const QRect line = widget->style()->itemTextRect(metrics, area, alignment, true, text);
    const QRectF ink = QFontMetricsF(widget->font(), widget).tightBoundingRect(text);
    return ink.translated(line.left(), line.top() + metrics.ascent());
}

void measureButton(QAbstractButton *button, QStyle::SubElement contents, int alignment,
                   QList<Measured> *out)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect area = button->style()->subElementRect(contents, &option, button);
    out->append({ button->text(), area,
                  textRect(button, area, alignment | Qt::TextShowMnemonic, button->text()) });
}

void measureLineText(QLineEdit *edit, const QString &text, QList<Measured> *out)
{
    // A line edit keeps two pixels free on either side of its text.
    const QMargins margins = edit->textMargins();
    const QRect area = edit->contentsRect().adjusted(margins.left() + 2, margins.top(),
                                                     -margins.right() - 2, -margins.bottom());
    out->append({ text, area, textRect(edit, area, int(edit->alignment()), text) });
}

// Every text `widget` shows of its own, where it goes. A spin box's text is
// measured in its editor at the range's both ends.
QList<Measured> measure(QWidget *widget)
{
    QList<Measured> out;
    const QByteArray kind = widget->metaObject()->className();
    if (kind == "QLabel") {
        auto *label = static_cast<QLabel *>(widget);
        const QRect area = label->contentsRect();
        out.append(
            { label->text(), area, textRect(label, area, int(label->alignment()), label->text()) });
    } else if (kind == "QCheckBox") {
        measureButton(static_cast<QCheckBox *>(widget), QStyle::SE_CheckBoxContents,
                      Qt::AlignLeft | Qt::AlignVCenter, &out);
    } else if (kind == "QPushButton") {
        measureButton(static_cast<QPushButton *>(widget), QStyle::SE_PushButtonContents,
                      Qt::AlignCenter, &out);
    } else if (kind == "QGroupBox") {
        auto *box = static_cast<QGroupBox *>(widget);
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        out.append({ box->title(), box->rect(), label });
    } else if (kind == "QComboBox") {
        auto *box = static_cast<QComboBox *>(widget);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = box->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect area
            = box->style()
                  ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                  .adjusted(1, 0, -1, 0);
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            out.append({ text, area, textRect(box, area, Qt::AlignLeft | Qt::AlignVCenter, text) });
        }
    } else if (kind == "QSpinBox") {
        auto *box = static_cast<QSpinBox *>(widget);
        auto *editor = box->findChild<QLineEdit *>();
        const int value = box->value();
        for (const int end : { box->minimum(), box->maximum() }) {
            box->setValue(end);
            QList<Measured> shown;
            measureLineText(editor, editor->text(), &shown);
            // In the spin box's coordinates, so that the box's own edge counts.
            for (Measured &text : shown) {
                const QRect visible = visibleRect(editor);
                text.area = text.area.intersected(visible).translated(editor->pos());
                text.drawn.translate(editor->pos());
            }
            out << shown;
        }
        box->setValue(value);
    } else if (kind == "QLineEdit") {
        auto *edit = static_cast<QLineEdit *>(widget);
        measureLineText(edit, edit->text(), &out);
    } else if (kind == "QTabWidget") {
        QTabBar *bar = static_cast<QTabWidget *>(widget)->tabBar();
        const QPoint inWidget = bar->mapTo(widget, QPoint(0, 0));
        for (int i = 0; i < bar->count(); ++i) {
            // A tab too narrow for its text has it elided; one that runs
            // past the bar is cut off or behind the scroll buttons.
            const QRect area = bar->tabRect(i).intersected(bar->rect());
            const QString text = bar->tabText(i);
            out.append({ text, area.translated(inWidget),
                         textRect(bar, area, Qt::AlignCenter | Qt::TextShowMnemonic, text)
                             .translated(inWidget) });
        }
    }
    return out;
}

// How far the ink of each text runs past where it may go, by widget and
// text; 0 for a text that fits.
struct Overflow
{
    qreal pixels;
    QString what;
};

QMap<QString, Overflow> overflows(QWidget *dialog)
{
    QMap<QString, Overflow> found;
    const QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->objectName().startsWith(QLatin1String("qt_")))
            continue; // Qt's own parts: a spin box's editor, a tab widget's bar
        const QRect visible = visibleRect(widget);
        const QList<Measured> texts = measure(widget);
        for (int i = 0; i < texts.size(); ++i) {
            const Measured &text = texts[i];
            if (text.text.trimmed().isEmpty())
                continue;
            const QRectF room = text.area.intersected(visible);
            const qreal past
                = qMax(qMax(room.left() - text.drawn.left(), text.drawn.right() - room.right()),
                       qMax(room.top() - text.drawn.top(), text.drawn.bottom() - room.bottom()));
            found.insert(QStringLiteral("%1 %2").arg(widget->objectName()).arg(i),
                         { qMax<qreal>(0, past),
                           QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
                               .arg(widget->objectName(), text.text)
                               .arg(qCeil(text.drawn.width()))
                               .arg(qCeil(text.drawn.height()))
                               .arg(room.width())
                               .arg(room.height()) });
        }
    }
    return found;
}

// Both dialogs, with every page laid out once, measured in `language`.
bool shown(const QString &language, QMap<QString, Overflow> *measured)
{
    Translation translation(QStringLiteral(":/nimbet/translations"), QStringLiteral("nimbet"),
                            QStringLiteral("zh_CN"));
    if (translation.install({ language }) != language)
        return false;
    // An empty map leaves every widget with the form's own texts and values.
    Settings empty;
    pluginSettingDialog settings(&empty, nullptr);
    AboutDialog about(nullptr);
    for (QDialog *dialog : { static_cast<QDialog *>(&settings), static_cast<QDialog *>(&about) }) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return false;
        const QList<QTabWidget *> tabs = dialog->findChildren<QTabWidget *>();
        for (QTabWidget *tab : tabs) {
            for (int i = 0; i < tab->count(); ++i) {
                tab->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents();
            }
        }
        const QMap<QString, Overflow> found = overflows(dialog);
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            measured->insert(dialog->objectName() + QLatin1Char(' ') + it.key(), *it);
    }
    return true;
}

} // namespace

class TestTranslationFit : public QObject
{
    Q_OBJECT

private slots:
    void everyTextFits_data();
    void everyTextFits();
};

void TestTranslationFit::everyTextFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");

    const Translation translation(QStringLiteral(":/nimbet/translations"), QStringLiteral("nimbet"),
                                  QStringLiteral("zh_CN"));
    QStringList languages = translation.languages();
    // The build embedded every file of the tree.
    QCOMPARE(languages.size(), 10);

    // Qt's own style. deepin's (chameleon) cuts even the original in
    // places, its colour buttons and the rate ceilings' large values.
    const QStringList styles { QStringLiteral("Fusion") };
    // deepin's standard font, and at the default size Debian's, whose Latin
    // letters run wider.
    QStringList families;
    const QStringList installed = QFontDatabase().families();
    for (const QString &family :
         { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans") }) {
        if (installed.contains(family))
            families << family;
    }
    if (families.isEmpty())
        families << QApplication::font().family();

    // The original fits in Qt's style at the desktop's own font: the form was
    // made for it.
    const QString source = languages.takeFirst();
    QTest::newRow("zh_CN as made")
        << source << QStringLiteral("Fusion") << families.first() << defaultPixelSize;
    for (const QString &language : qAsConst(languages)) {
        for (const QString &style : qAsConst(styles)) {
            for (const QString &family : qAsConst(families)) {
                for (const int size : { defaultPixelSize, largerPixelSize }) {
                    if (family != families.first() && size != defaultPixelSize)
                        continue;
                    const QString row
                        = QStringLiteral("%1 %2 %3 %4px").arg(language, style, family).arg(size);
                    QTest::newRow(qPrintable(row)) << language << style << family << size;
                }
            }
        }
    }
}

void TestTranslationFit::everyTextFits()
{
    QFETCH(QString, language);
    QFETCH(QString, style);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);

    QApplication::setStyle(QStyleFactory::create(style));
    QFont font(family);
    font.setPixelSize(pixelSize);
    QApplication::setFont(font);
    QMap<QString, Overflow> original;
    QCOMPARE(shown(QStringLiteral("zh_CN"), &original), true);
    QMap<QString, Overflow> translated;
    QCOMPARE(shown(language, &translated), true);
    if (language == QLatin1String("zh_CN"))
        original.clear();
    QStringList found;
    for (auto it = translated.cbegin(); it != translated.cend(); ++it) {
        // Where even the original runs past its widget, at a size larger
        // than the form was made for, a translation may run as far. A
        // pixel more is a letter's antialiased edge or overhang, not a cut.
        const qreal allowed = original.value(it.key()).pixels + 1;
        if (it->pixels > allowed)
            found << QStringLiteral("%1 by %2 px").arg(it->what).arg(qCeil(it->pixels - allowed));
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTranslationFit)
#include "tst_translationfit.moc"
