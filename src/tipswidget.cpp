#include "tipswidget.h"

namespace Dock {

TipsWidget::TipsWidget(QWidget *parent)
    : QFrame(parent)
{
}

TipsWidget::~TipsWidget() = default;

void TipsWidget::setText(const QString &text)
{
    tipMode = SingleLine;
    tipText = text;
    update();
}

void TipsWidget::setTextList(const QStringList &textList)
{
    tipMode = MultiLine;
    tipLines = textList;
    update();
}

bool TipsWidget::event(QEvent *event)
{
    return QFrame::event(event);
}

void TipsWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
}

} // namespace Dock
