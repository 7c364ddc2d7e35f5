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

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString tipText;
    QStringList tipLines;
    int tipWidth = 0;
    ShowType tipMode = SingleLine;
};

} // namespace Dock

#endif // TIPSWIDGET_H
