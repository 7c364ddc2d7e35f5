#include "mainwidget.h"

#include <QBoxLayout>
#include <QLabel>

MainWidget::MainWidget(Settings &settings, Dock::Position position, QWidget *parent)
    : QWidget(parent)
    , boxLayout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , lastSettings(settings)
    , lastPosition(position)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    boxLayout->setContentsMargins(0, 0, 0, 0);
}

void MainWidget::updateData(const Info &info, Dock::Position position, const Settings &settings)
{
    lastInfo = info;
    lastPosition = position;
    if (&settings != &lastSettings)
        lastSettings = settings;
}
