// Arbitrary text in the dock's shared "pluginSettings" key, then every store
// operation. Whatever the text, the key afterwards is either the text it held
// before or a JSON object that still holds every other plug-in's member
// unchanged; a key that did not hold a JSON object is never rewritten.
#include "nimbetplugin.h"
#include "nulldock.h"
#include "widgetplugin.h"

#include <QGSettings>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const QString documentKey = QStringLiteral("pluginSettings");

struct Fixture
{
    NullDock dock;
    NimbetPlugin plugin;
    std::unique_ptr<QGSettings> gsettings;
    std::unique_ptr<WidgetPlugin> store;
};

Fixture *fixture = nullptr;

void check(bool condition)
{
    if (!condition)
        abort();
}

// The key after a write must keep every other plug-in's member.
void checkDocument(const QString &before, const QString &after)
{
    if (after == before)
        return;
    QJsonParseError error;
    const QJsonDocument old = QJsonDocument::fromJson(before.toUtf8(), &error);
    // A key that held no JSON object must not have been rewritten.
    check(error.error == QJsonParseError::NoError && old.isObject());
    const QJsonDocument now = QJsonDocument::fromJson(after.toUtf8(), &error);
    check(error.error == QJsonParseError::NoError && now.isObject());
    const QJsonObject oldRoot = old.object();
    const QJsonObject newRoot = now.object();
    for (auto it = oldRoot.begin(); it != oldRoot.end(); ++it) {
        if (it.key() == QLatin1String("nimbet"))
            continue;
        check(newRoot.contains(it.key()) && newRoot.value(it.key()) == it.value());
    }
    for (auto it = newRoot.begin(); it != newRoot.end(); ++it)
        check(it.key() == QLatin1String("nimbet") || oldRoot.contains(it.key()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GSETTINGS_SCHEMA_DIR", NIMBET_FUZZ_SCHEMA_DIR, 1);
    fixture = new Fixture;
    fixture->gsettings.reset(new QGSettings("com.deepin.dde.dock"));
    fixture->store.reset(new WidgetPlugin(&fixture->dock));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t ops = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QGSettings &gsettings = *fixture->gsettings;
    WidgetPlugin &store = *fixture->store;
    NimbetPlugin *plugin = &fixture->plugin;

    gsettings.set(documentKey, text);
    const QString before = gsettings.get(documentKey).toString();

    const QString name = QStringLiteral("fontSizeSpinBox");
    store.getValue(plugin, name, 9);
    check(gsettings.get(documentKey).toString() == before);

    switch (ops % 4) {
    case 0:
        store.saveValue(plugin, name, 12);
        break;
    case 1:
        store.saveValue(plugin, QStringLiteral("netUpWidget"), QColor(0, 78, 239, 200));
        break;
    case 2:
        store.removeValue(plugin, { name });
        break;
    default:
        store.saveValue(plugin, QStringLiteral("enable"), bool(ops & 0x10));
        store.removeValue(plugin, { QStringLiteral("enable"), name });
        break;
    }
    checkDocument(before, gsettings.get(documentKey).toString());
    return 0;
}
