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

    // Makes screen readers read every tooltip of this class through Qt's own
    // interface for a tooltip: its name, and its lines as the description.
    // A host's accessibility factory may claim the class by its name without
    // its namespace (the deepin 20 dock's does, and tells neither the role
    // nor the lines); a factory installed later is asked first. The
    // constructor calls it; calling it again does nothing.
    static void claimAccessibility();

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
