// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tipswidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace Dock {

namespace {
// Room around the text, split between both sides.
const int horizontalMargin = 20;

// Qt asks each factory once for every class of an object's chain, the most
// derived first: this one answers for that class only, and only for a widget
// that really is one of ours.
QAccessibleInterface *tipsAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(TipsWidget::staticMetaObject.className()))
        return nullptr;
    auto *tips = qobject_cast<TipsWidget *>(object);
    return tips ? new QAccessibleWidget(tips, QAccessible::ToolTip) : nullptr;
}
} // namespace

TipsWidget::TipsWidget(QWidget *parent)
    : QFrame(parent)
{
    claimAccessibility();
}

void TipsWidget::claimAccessibility()
{
    // Never removed: Qt may still ask about a tooltip the host deletes late,
    // and the module stays loaded once it was (it is linked "nodelete").
    static const bool claimed = [] {
        QAccessible::installFactory(tipsAccessible);
        return true;
    }();
    Q_UNUSED(claimed);
}

TipsWidget::~TipsWidget() = default;

void TipsWidget::setText(const QString &text)
{
    tipMode = SingleLine;
    QTextDocument document;
    document.setHtml(text);
    tipText = document.toPlainText().simplified();
    fitSingleLine();
    update();
    describe(tipText);

    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TipsWidget::setTextList(const QStringList &textList)
{
    // The dock asks for the tooltip each time it shows it, and an idle
    // machine's figures stay the same from tick to tick: the same lines would
    // only be measured and painted once more. A font change re-measures them
    // on its own.
    if (tipMode == MultiLine && textList == tipLines)
        return;
    tipMode = MultiLine;
    tipLines = textList;
    fitLines();
    update();
    describe(tipLines.join(QLatin1Char('\n')));
}

void TipsWidget::describe(const QString &text)
{
    // Setting it notifies assistive tools, so only when the text changes.
    if (accessibleDescription() != text)
        setAccessibleDescription(text);
}

void TipsWidget::fitSingleLine()
{
    const QFontMetrics metrics(font());
    setFixedSize(metrics.horizontalAdvance(tipText) + horizontalMargin, metrics.height());
}

void TipsWidget::fitLines()
{
    const QFontMetrics metrics(font());
    setFixedHeight(metrics.height() * tipLines.size());
    int widest = 0;
    for (const QString &line : qAsConst(tipLines))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    tipWidth = tipLines.isEmpty() ? 0 : widest + horizontalMargin;
    setFixedWidth(tipWidth);
}

bool TipsWidget::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        if (tipMode == MultiLine && !tipLines.isEmpty()) {
            fitLines();
            update();
        } else if (tipMode == SingleLine && !tipText.trimmed().isEmpty()) {
            fitSingleLine();
            update();
        }
    }
    return QFrame::event(event);
}

void TipsWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);

    QPainter painter(this);
    painter.setPen(QPen(palette().brightText(), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QTextOption option(Qt::AlignCenter);

    if (tipMode == SingleLine) {
        painter.drawText(QRectF(0, 0, width(), height()), tipText, option);
        return;
    }
    if (tipLines.size() != 1)
        option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int lineHeight = QFontMetrics(font()).height();
    for (int i = 0; i < tipLines.size(); ++i)
        painter.drawText(QRectF(10, i * lineHeight, tipWidth, lineHeight), tipLines.at(i), option);
}

} // namespace Dock
