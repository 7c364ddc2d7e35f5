// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A menu of the given entries, shown as any program of the desktop shows one,
// for the deepin 20 dock test to hold the dock's menu against: the dock's
// accessibility tree lists a menu without its entries, so their texts are
// told by the pixels a menu of the same style draws for them. Once the menu
// is shown it prints the rows of each entry and where the menu is on the
// screen, and it runs until it is ended.
//   menureference X Y TEXT...
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: menureference X Y TEXT...\n");
        return 2;
    }
    QMenu menu;
    QList<QAction *> entries;
    for (int i = 3; i < argc; ++i)
        entries << menu.addAction(QString::fromUtf8(argv[i]));
    menu.popup(QPoint(std::atoi(argv[1]), std::atoi(argv[2])));
    QTimer::singleShot(0, &menu, [&menu, &entries] {
        for (QAction *entry : qAsConst(entries)) {
            const QRect place = menu.actionGeometry(entry);
            std::printf("entry %d %d\n", place.top(), place.height());
        }
        const QRect shown(menu.mapToGlobal(QPoint(0, 0)), menu.size());
        std::printf("menu %d %d %d %d\n", shown.x(), shown.y(), shown.width(), shown.height());
        std::fflush(stdout);
    });
    return app.exec();
}
