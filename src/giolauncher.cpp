// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "giolauncher.h"

#include "launchtargets.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

// Every answer of GLib's comes in here, and only a launcher's timer on the
// GUI thread dispatches them. One for the process, never freed: an answer
// that comes after its launcher is gone stays here, and is let go when a
// later launcher looks at the context.
GMainContext *answers()
{
    static GMainContext *const context = g_main_context_new();
    return context;
}

// Callbacks of the asynchronous calls started meanwhile go to answers().
class AnswersHere
{
public:
    AnswersHere() { g_main_context_push_thread_default(answers()); }
    ~AnswersHere() { g_main_context_pop_thread_default(answers()); }
    AnswersHere(const AnswersHere &) = delete;
    AnswersHere &operator=(const AnswersHere &) = delete;
};

// The session bus as every D-Bus library finds it: the address the session
// published, or the socket systemd's user instance keeps in the runtime
// folder. Starting a bus of our own (what GLib and libdbus do last) is not
// the dock's business.
QByteArray sessionBusAddress()
{
    const QByteArray published = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!published.isEmpty())
        return published;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QByteArray();
    const QByteArray socket = runtime + "/bus";
    struct stat status;
    if (::stat(socket.constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return QByteArray();
    gchar *escaped = g_dbus_address_escape_value(socket.constData());
    const QByteArray address = QByteArray("unix:path=") + QByteArray(escaped);
    g_free(escaped);
    return address;
}

} // namespace

struct GioLauncher::Request
{
    QPointer<GioLauncher> owner;
    GCancellable *cancellable = nullptr;
    GDBusConnection *bus = nullptr;

    static void connected(GObject *source, GAsyncResult *result, gpointer data);
    static void answered(GObject *source, GAsyncResult *result, gpointer data);
    static void flushed(GObject *source, GAsyncResult *result, gpointer data);
    static void closed(GObject *source, GAsyncResult *result, gpointer data);
    // Whether the launch is still wanted: its launcher may be gone.
    bool wanted() const { return owner && !g_cancellable_is_cancelled(cancellable); }
    // Closes the connection, if there is one, then lets the request go.
    void end();
    void release();
};

GioLauncher::GioLauncher(QObject *parent)
    : QObject(parent)
    , pumpTimer(new QTimer(this))
{
    pumpTimer->setSingleShot(true);
    connect(pumpTimer, &QTimer::timeout, this, &GioLauncher::pump);
}

GioLauncher::~GioLauncher()
{
    for (GCancellable *cancellable : cancellables) {
        g_cancellable_cancel(cancellable);
        g_object_unref(cancellable);
    }
}

void GioLauncher::launch()
{
    const QByteArray address = sessionBusAddress();
    if (address.isEmpty())
        return;
    auto *request = new Request;
    request->owner = this;
    request->cancellable = g_cancellable_new();
    cancellables.push_back(static_cast<GCancellable *>(g_object_ref(request->cancellable)));
    {
        const AnswersHere here;
        g_dbus_connection_new_for_address(
            address.constData(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                 | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, request->cancellable, &Request::connected, request);
    }
    pumpDelayMs = 1;
    pumpTimer->start(pumpDelayMs);
}

void GioLauncher::Request::connected(GObject *, GAsyncResult *result, gpointer data)
{
    auto *request = static_cast<Request *>(data);
    request->bus = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (!request->bus || !request->wanted()) {
        request->end();
        return;
    }
    // Which service is there is asked without waiting: the launch follows
    // the daemon's answer, and a failed question counts as the manager being
    // absent.
    const AnswersHere here;
    g_dbus_connection_call(request->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner",
                           g_variant_new("(s)", LaunchTargets::applicationManager),
                           G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, request->cancellable,
                           &Request::answered, request);
}

void GioLauncher::Request::answered(GObject *, GAsyncResult *result, gpointer data)
{
    auto *request = static_cast<Request *>(data);
    GVariant *reply = g_dbus_connection_call_finish(request->bus, result, nullptr);
    gboolean managerRegistered = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &managerRegistered);
        g_variant_unref(reply);
    }
    if (!request->wanted()) {
        request->end();
        return;
    }
    using namespace LaunchTargets;
    // Without a callback the call goes out as one that expects no reply: the
    // reply is of no use to the dock.
    if (managerRegistered) {
        g_dbus_connection_call(
            request->bus, applicationManager, applicationPath, applicationInterface, launchMethod,
            g_variant_new("(s@as@a{sv})", "", g_variant_new_strv(nullptr, 0),
                          g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    } else {
        g_dbus_connection_call(request->bus, sessionManager, startManagerPath,
                               startManagerInterface, launchMethod,
                               g_variant_new("(s)", desktopFile), nullptr, G_DBUS_CALL_FLAGS_NONE,
                               -1, nullptr, nullptr, nullptr);
    }
    // Closing does not send what is queued; the launch has to leave first.
    const AnswersHere here;
    g_dbus_connection_flush(request->bus, request->cancellable, &Request::flushed, request);
}

void GioLauncher::Request::flushed(GObject *, GAsyncResult *result, gpointer data)
{
    auto *request = static_cast<Request *>(data);
    g_dbus_connection_flush_finish(request->bus, result, nullptr);
    request->end();
}

void GioLauncher::Request::end()
{
    if (!bus) {
        release();
        return;
    }
    // The connection is ours alone: its socket goes with the request.
    const AnswersHere here;
    g_dbus_connection_close(bus, nullptr, &Request::closed, this);
}

void GioLauncher::Request::closed(GObject *, GAsyncResult *result, gpointer data)
{
    auto *request = static_cast<Request *>(data);
    g_dbus_connection_close_finish(request->bus, result, nullptr);
    request->release();
}

void GioLauncher::Request::release()
{
    if (bus)
        g_object_unref(bus);
    if (owner)
        owner->done(cancellable);
    g_object_unref(cancellable);
    delete this;
}

void GioLauncher::done(GCancellable *cancellable)
{
    const auto found = std::find(cancellables.begin(), cancellables.end(), cancellable);
    if (found == cancellables.end())
        return;
    g_object_unref(*found);
    cancellables.erase(found);
}

void GioLauncher::pump()
{
    // Only answers of ours are dispatched here, and dispatching one never
    // waits. A bound on the round keeps a stream of them from holding the
    // GUI thread.
    for (int i = 0; i < 64 && g_main_context_iteration(answers(), FALSE); ++i) { }
    if (!isBusy())
        return;
    // A daemon that answers does so within milliseconds; one that does not
    // is looked at less and less often.
    pumpDelayMs = std::min(pumpDelayMs * 2, 200);
    pumpTimer->start(pumpDelayMs);
}
