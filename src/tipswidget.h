// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TIPSWIDGET_H
#define TIPSWIDGET_H

#include <QFrame>
#include <QStringList>

namespace Dock {

// The item's tooltip: one line or a list of lines, sized exactly to its text.
class TipsWidget : public QFrame
{
    Q_OBJECT

public:
    enum ShowType { SingleLine = 0, MultiLine = 1 };

    explicit TipsWidget(QWidget *parent = nullptr);
    ~TipsWidget() override;

    void setText(const QString &text);
    void setTextList(const QStringList &textList);

    // What the widget shows in each mode; the other mode's content stays
    // stored until it is replaced.
    ShowType mode() const { return tipMode; }
    QString text() const { return tipText; }
    QStringList textList() const { return tipLines; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitSingleLine();
    // What assistive tools read: the text as shown, line by line.
    void describe(const QString &text);
    void fitLines();

    QString tipText;
    QStringList tipLines;
    int tipWidth = 0;
    ShowType tipMode = SingleLine;
};

} // namespace Dock

#endif // TIPSWIDGET_H
