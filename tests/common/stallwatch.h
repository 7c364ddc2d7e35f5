// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the GUI thread was kept from its event loop: a short timer that
// measures its own lateness. Whatever runs on the thread in between, a tick,
// a probe's read or a reap, shows up as the gap between two of its timeouts.
#ifndef STALLWATCH_H
#define STALLWATCH_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class StallWatch : public QObject
{
public:
    static constexpr int periodMs = 5;

    StallWatch()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(periodMs);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { note(); });
        clock.start();
        timer.start();
    }

    // The longest time beyond the timer's period between two of its
    // timeouts, the one still running included.
    qint64 longestStallMs() const
    {
        const qint64 open = clock.elapsed() - last;
        return qMax(longest, open) - periodMs;
    }

    // Runs the event loop until done() holds, at most timeoutMs; unlike
    // QTest::qWaitFor it never sleeps between two turns, which would count as
    // a stall, and the watch's own timer wakes it. False on a timeout.
    bool spinUntil(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return true;
    }

    void restart()
    {
        clock.restart();
        last = 0;
        longest = 0;
    }

private:
    void note()
    {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - last);
        last = now;
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

// What the machine costs the event loop right now, with nothing of the
// plug-in running: the longest stall of a calm stretch, and how late a timer
// of that length fires in it. A loaded machine delays every timer and
// preempts every thread, so limits on what a probe costs the GUI thread are
// margins over this reference, taken in the same run just before; a probe
// that waited for its tool would still go far past them, as a tool's wait
// lasts its whole deadline.
struct CalmReference
{
    qint64 stallMs = 0;
    qint64 latenessMs = 0;

    // A limit of baseMs on a calm machine, widened by what the machine adds,
    // but never to half of ceilingMs, the wait it is there to catch.
    qint64 stallLimit(qint64 baseMs, qint64 ceilingMs) const
    {
        return qMin(baseMs + 2 * stallMs, ceilingMs / 2);
    }
    qint64 lateLimit(qint64 baseMs, qint64 ceilingMs) const
    {
        return qMin(baseMs + 2 * (latenessMs + stallMs), ceilingMs / 2);
    }
    QByteArray describe() const
    {
        return "calm stretch: longest stall " + QByteArray::number(stallMs) + " ms, timer "
            + QByteArray::number(latenessMs) + " ms late";
    }

    static CalmReference measure(int durationMs = 250)
    {
        CalmReference reference;
        StallWatch watch;
        QElapsedTimer clock;
        clock.start();
        qint64 firedAt = -1;
        QTimer::singleShot(durationMs, Qt::PreciseTimer, &watch,
                           [&firedAt, &clock] { firedAt = clock.elapsed(); });
        watch.spinUntil([&firedAt] { return firedAt >= 0; }, 60000);
        reference.stallMs = qMax<qint64>(0, watch.longestStallMs());
        reference.latenessMs = qMax<qint64>(0, firedAt - durationMs);
        return reference;
    }
};

#endif // STALLWATCH_H
