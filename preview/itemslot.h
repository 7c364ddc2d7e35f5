// The place of one plug-in item in the strip. The item widget sits centred in
// it; the plug-in's widget may let mouse events pass (the dock expects that),
// so hovering and the context menu are taken here.
#ifndef ITEMSLOT_H
#define ITEMSLOT_H

#include <QPointer>
#include <QString>
#include <QWidget>

class QBoxLayout;

class ItemSlot : public QWidget
{
    Q_OBJECT

public:
    ItemSlot(const QString &key, QWidget *parent = nullptr);

    QString key() const { return itemKey; }

    void setItemWidget(QWidget *widget);
    QWidget *itemWidget() const { return item; }

signals:
    void hovered(const QString &key);
    void left(const QString &key);
    void contextMenuRequested(const QString &key, const QPoint &globalPos);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString itemKey;
    QPointer<QWidget> item;
    QBoxLayout *box;
};

#endif // ITEMSLOT_H
