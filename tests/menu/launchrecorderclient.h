// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The test side of launchrecorder: starts one recorder per bus name and reads
// back what it received.
#ifndef LAUNCHRECORDERCLIENT_H
#define LAUNCHRECORDERCLIENT_H

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <memory>

class LaunchRecorder
{
public:
    explicit LaunchRecorder(const QString &name)
        : name(name)
    { }

    ~LaunchRecorder() { stop(); }

    // How the recorder treats the calls it records: answers them, never
    // answers them (introspection still is), or never answers anything.
    enum Reply { Answer, Hold, Hang };

    // Starts the recorder and waits until the bus knows the name.
    bool start(Reply reply = Answer)
    {
        process.reset(new QProcess);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args { name };
        if (reply == Hold)
            args << QStringLiteral("--hold");
        else if (reply == Hang)
            args << QStringLiteral("--hang");
        process->start(QStringLiteral(LAUNCHRECORDER_PATH), args);
        if (!process->waitForReadyRead(10000) || !process->readLine().startsWith("ready"))
            return false;
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
    }

    void stop()
    {
        if (!process)
            return;
        process->kill();
        process->waitForFinished(5000);
        process.reset();
    }

    // Every call the recorder received before this query.
    QJsonArray calls() const
    {
        const QDBusMessage query = QDBusMessage::createMethodCall(
            name, QStringLiteral("/"), QStringLiteral("org.nimbet.test.Recorder"),
            QStringLiteral("Calls"));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(query, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return { QStringLiteral("no answer: ") + reply.errorMessage() };
        return QJsonDocument::fromJson(reply.arguments().first().toString().toUtf8()).array();
    }

    const QString name;

private:
    std::unique_ptr<QProcess> process;
};

#endif // LAUNCHRECORDERCLIENT_H
