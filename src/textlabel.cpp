// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textlabel.h"

#include <QEvent>
#include <QStyle>
#include <QTextDocument>

TextLabel::TextLabel(QWidget *parent)
    : QLabel(parent)
{ }

bool TextLabel::measuresOwnText() const
{
    // QLabel keeps the minimum size its hints were last computed with, and
    // measures an empty label as one average character.
    if (wordWrap() || indent() >= 0 || frameWidth() != 0 || buddy() || text().isEmpty()
        || minimumWidth() > 0 || minimumHeight() > 0)
        return false;
    if (!pixmap(Qt::ReturnByValue).isNull())
        return false;
    if (textInteractionFlags() & ~Qt::LinksAccessibleByMouse)
        return false;
    switch (textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(text());
    default:
        return false;
    }
}

QSize TextLabel::textSize() const
{
    // As QLabel measures it: centring left out, since only the size counts,
    // and with no wrapping the width offered changes nothing.
    const QString shown = text();
    const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = QStyle::visualAlignment(direction, alignment()) | Qt::TextExpandTabs;
    const int flags = align & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    if (!measured || measuredFlags != flags || measuredFont != font()) {
        measuredSizes.clear();
        measuredFlags = flags;
        measuredFont = font();
        measured = true;
    }
    // The figures come back to the same few texts; a text measured before is
    // not laid out again until the font or the style changes.
    auto found = measuredSizes.constFind(shown);
    if (found == measuredSizes.constEnd()) {
        if (measuredSizes.size() >= maxMeasuredTexts)
            measuredSizes.clear();
        found = measuredSizes.insert(
            shown, fontMetrics().boundingRect(0, 0, 2000, 2000, flags, shown).size());
    }
    const int extra = 2 * margin();
    const QMargins margins = contentsMargins();
    return found.value()
        + QSize(extra + margins.left() + margins.right(), extra + margins.top() + margins.bottom());
}

QSize TextLabel::sizeHint() const
{
    ensurePolished();
    if (!measuresOwnText())
        return QLabel::sizeHint();
    return textSize();
}

QSize TextLabel::minimumSizeHint() const
{
    ensurePolished();
    if (!measuresOwnText())
        return QLabel::minimumSizeHint();
    return textSize();
}

bool TextLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::LayoutDirectionChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ScreenChangeInternal:
        measured = false;
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
