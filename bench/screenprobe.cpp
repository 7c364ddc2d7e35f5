// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tells whether something on an X screen is drawing: grabs the screen a few
// times, a moment apart, and prints for each grab how many pixels differ from
// the background (the colour of the top-left corner, which no peer draws
// over) and a hash of the whole picture. A monitor that shows data has
// pixels of its own and, as its figures or graphs move, a picture that
// changes. scripts/peer-compare.sh trusts no peer's figure without this.
// A window of a depth other than the screen's (a panel with an alpha channel)
// reads as undefined through the root window, so it is grabbed by its id.
// The last grab can be kept as a picture, to see what a peer showed.
//   nimbet-screen-probe [grabs [milliseconds between [window id [picture.png]]]]
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int grabs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 3;
    const int pauseMs = args.size() > 2 ? qMax(0, args.at(2).toInt()) : 1500;
    const WId window = args.size() > 3 ? args.at(3).toULongLong(nullptr, 0) : 0;
    const QString picture = args.size() > 4 ? args.at(4) : QString();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "nimbet-screen-probe: no screen\n");
        return 1;
    }
    for (int grab = 0; grab < grabs; ++grab) {
        if (grab > 0)
            QThread::msleep(pauseMs);
        const QImage image
            = screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "nimbet-screen-probe: the grab failed\n");
            return 1;
        }
        const QRgb background = image.pixel(0, 0);
        qint64 drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                drawn += line[x] != background;
        }
        const QByteArray hash = QCryptographicHash::hash(
            QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()),
                                    int(image.sizeInBytes())),
            QCryptographicHash::Sha1);
        std::printf("%lld %s\n", static_cast<long long>(drawn), hash.toHex().left(16).constData());
        std::fflush(stdout);
        if (grab == grabs - 1 && !picture.isEmpty() && !image.save(picture)) {
            std::fprintf(stderr, "nimbet-screen-probe: could not write %s\n", qPrintable(picture));
            return 1;
        }
    }
    return 0;
}
