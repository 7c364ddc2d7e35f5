// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs nimbet-preview as a user does and reads back what its screenshot
// report says was drawn where; starts a private X server for the runs that
// need a real display.
#ifndef PREVIEWRUN_H
#define PREVIEWRUN_H

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class XServer
{
public:
    XServer();
    ~XServer();

    // Starts Xvfb on a display it picks itself; false with *error on failure.
    bool start(QString *error);
    QString display() const { return displayName; }

private:
    std::unique_ptr<QProcess> server;
    QString displayName;
};

struct PreviewRun
{
    int exitCode = -1;
    bool finished = false;
    QString output;
    QString errors;

    // From the screenshot report.
    QString imageFile;
    QSize reportedSize;
    QMap<QString, QRect> rects; // "strip", "item fake", "tooltip", "tooltip-content"
    QStringList hiddenItems;

    QImage image() const { return QImage(imageFile); }
    QString describe() const; // for failure messages
};

// The environment the test runs in, with the platform set: "offscreen", or
// "xcb" on display.
QProcessEnvironment previewEnvironment(const QString &platform, const QString &display = QString());

PreviewRun runPreview(const QStringList &arguments, const QProcessEnvironment &environment,
                      int timeoutMs = 60000);

// The preview's store, a JSON object with one member per plug-in (and one for
// the preview's own choices): read back, or written before a run.
QJsonObject readStore(const QString &fileName);
bool writeStore(const QString &fileName, const QJsonObject &store);

// Pixels of image inside rect that satisfy test.
template<typename Test>
int countPixels(const QImage &image, const QRect &rect, Test test)
{
    int count = 0;
    const QRect area = rect & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

#endif // PREVIEWRUN_H
