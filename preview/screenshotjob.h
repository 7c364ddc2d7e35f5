// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One screenshot run: waits for the plug-in's item updates and/or a delay,
// renders the strip (and the tooltip) to a PNG file and prints where each part
// was drawn, in the image's pixels, one line each:
//   screenshot FILE WIDTHxHEIGHT
//   plugin FILE
//   strip X Y W H
//   item KEY X Y W H        (or: item KEY hidden)
//   tooltip X Y W H
//   tooltip-content X Y W H
#ifndef SCREENSHOTJOB_H
#define SCREENSHOTJOB_H

#include <QObject>
#include <QString>
#include <QTimer>

class PreviewHost;

class ScreenshotJob : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString fileName;
        int ticks = 0;
        int delayMs = 0;
        int timeoutMs = 30000;
        bool withTooltip = false;
    };

    ScreenshotJob(PreviewHost *host, const Request &request, QObject *parent = nullptr);

    // Call once the host has started the plug-in.
    void start();

signals:
    void finished(int exitCode);

private:
    void countUpdate();
    void waitForDelay();
    void shoot();
    void fail(const QString &message);
    QString tooltipKey() const;

    PreviewHost *host;
    Request request;
    int updates = 0;
    bool waitingForTicks = false;
    QTimer timeout;
};

#endif // SCREENSHOTJOB_H
