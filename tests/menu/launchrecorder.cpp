// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for a session service that launches applications: owns one bus
// name, accepts every method call on every object path and records it. A test
// asks for the record with the method "Calls" of the interface
// "org.nimbet.test.Recorder"; being answered in order with the other calls, that
// answer holds every call sent before it.
//
//   launchrecorder NAME [--hold | --hang]
// With --hold no method call is ever answered (introspection still is), so a
// caller that waits for the reply blocks until its timeout. With --hang not
// even introspection is: the service owns its name but never replies, as a
// hung launcher does. The recorder's own query is answered in every mode.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

namespace {

const QString recorderInterface = QStringLiteral("org.nimbet.test.Recorder");

QJsonValue describe(const QVariant &argument)
{
    if (argument.userType() != qMetaTypeId<QDBusArgument>())
        return QJsonValue::fromVariant(argument);
    const QDBusArgument marshalled = argument.value<QDBusArgument>();
    const QString signature = marshalled.currentSignature();
    if (signature == QLatin1String("as"))
        return QJsonArray::fromStringList(qdbus_cast<QStringList>(marshalled));
    if (signature == QLatin1String("a{sv}"))
        return QJsonObject::fromVariantMap(qdbus_cast<QVariantMap>(marshalled));
    return QStringLiteral("<%1>").arg(signature);
}

enum class Reply { Answer, Hold, Hang };

class Recorder : public QDBusVirtualObject
{
public:
    explicit Recorder(Reply reply)
        : reply(reply)
    { }

    QString introspect(const QString &path) const override
    {
        Q_UNUSED(path);
        return QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == recorderInterface
            && message.member() == QLatin1String("Calls")) {
            const QString text
                = QString::fromUtf8(QJsonDocument(calls).toJson(QJsonDocument::Compact));
            connection.send(message.createReply(text));
            return true;
        }
        // Introspection is answered by Qt at once, unless the service hangs;
        // it is not a launch and is not recorded.
        if (message.interface().startsWith(QLatin1String("org.freedesktop.DBus."))) {
            if (reply != Reply::Hang)
                return false;
            message.setDelayedReply(true);
            held.append(message);
            return true;
        }
        QJsonArray arguments;
        const QVariantList values = message.arguments();
        for (const QVariant &value : values)
            arguments.append(describe(value));
        calls.append(QJsonObject { { QStringLiteral("path"), message.path() },
                                   { QStringLiteral("interface"), message.interface() },
                                   { QStringLiteral("member"), message.member() },
                                   { QStringLiteral("signature"), message.signature() },
                                   { QStringLiteral("arguments"), arguments } });
        if (reply != Reply::Answer) {
            message.setDelayedReply(true);
            held.append(message);
        } else {
            connection.send(message.createReply());
        }
        return true;
    }

private:
    Reply reply;
    QJsonArray calls;
    QList<QDBusMessage> held;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: launchrecorder NAME [--hold | --hang]\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    const Reply reply = args.contains(QStringLiteral("--hang")) ? Reply::Hang
        : args.contains(QStringLiteral("--hold"))               ? Reply::Hold
                                                                : Reply::Answer;
    Recorder recorder(reply);
    if (!bus.registerVirtualObject(QStringLiteral("/"), &recorder, QDBusConnection::SubPath)
        || !bus.registerService(args.at(1))) {
        std::fprintf(stderr, "launchrecorder: cannot serve %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
