// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Launches the system monitor in a host that has never connected to the
// session bus. Qt only connects synchronously, registering with the bus
// daemon on the calling thread, and a daemon that does not answer would hold
// the dock's GUI thread for good; a thread of ours inside that call would race
// the host's exit and the plug-in's unloading. GLib makes the connection
// asynchronously instead: the handshake runs in GLib's own workers, which
// neither the host's exit nor an unload waits for or tears down, and every
// answer comes back on the GUI thread through a main context of our own that
// a timer looks at while a launch is on its way. Nothing of ours runs on
// another thread, and nothing here ever waits.
#ifndef GIOLAUNCHER_H
#define GIOLAUNCHER_H

#include <QObject>

#include <vector>

class QTimer;

// GLib's own declaration; its headers stay out of this one.
typedef struct _GCancellable GCancellable;

class GioLauncher : public QObject
{
    Q_OBJECT

public:
    explicit GioLauncher(QObject *parent = nullptr);
    // Cancels what is still on its way; GLib may finish it later, but no
    // answer of it reaches anything of the launcher's.
    ~GioLauncher() override;

    // Connects, asks the bus daemon which launch service is there, and sends
    // the launch to it. Each call is a launch of its own. Without a session
    // bus address in the environment (nor the usual socket in the user's
    // runtime folder) nothing is launched.
    void launch();

    // True from launch() until the launch has been sent and its connection
    // closed, or the attempt has failed.
    bool isBusy() const { return !cancellables.empty(); }

private:
    // One launch on its way, with the steps GLib calls back.
    struct Request;
    void done(GCancellable *cancellable);
    void pump();

    std::vector<GCancellable *> cancellables;
    QTimer *pumpTimer;
    int pumpDelayMs = 1;
};

#endif // GIOLAUNCHER_H
