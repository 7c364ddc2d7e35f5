// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes against Qt's own JSON parser, which the dock and the other
// plug-ins read the shared settings document with: Qt 5's or Qt 6's, whichever
// the target is built with (scripts/fuzz.sh builds both). The scanner takes the
// text exactly when QJsonDocument::fromJson reads it as an object, and then:
// - the members it keeps are Qt's names in Qt's order (for names that sort
//   alike as UTF-8 and UTF-16 and do not repeat, also their plain sort), and
//   the member read for each name holds the value Qt finds for it, read
//   alone;
// - the text with the values Qt drops replaced reads as the text itself, and
//   replacing them again changes nothing;
// - a member written in or taken out is what Qt then reads, and where no name
//   repeats, every other name still reads as before.
// Qt 5's parser never frees what it drops of repeated names holding objects or
// arrays, so its reading of the text as given is left out of the leak check,
// but its reading of the copy must leak nothing: that is the copy the store
// reads Nimbet's own member through. As Qt 5's leaks soon make libFuzzer stop
// looking for leaks after each input, the copy's reading is weighed directly.
#include "jsontext.h"
#include "qtmayleak.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The line of a failed check goes to standard error, ahead of the stack.
void check(bool condition, int line = __builtin_LINE())
{
    if (condition)
        return;
    fprintf(stderr, "check failed at fuzz_jsonscan.cpp:%d\n", line);
    abort();
}

bool readsAsObject(const QByteArray &text, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// Whether Qt reads `text` as an object without keeping anything once its
// reading is gone, that is without leaking: the heap holds as many bytes after
// a reading as before it. A first reading makes what Qt sets up once.
bool readsWithoutLeaking(const QByteArray &text, QJsonObject *object)
{
    readsAsObject(text, object);
    *object = QJsonObject();
    const size_t before = __sanitizer_get_current_allocated_bytes();
    readsAsObject(text, object);
    *object = QJsonObject();
    const size_t after = __sanitizer_get_current_allocated_bytes();
    if (after != before)
        fprintf(stderr, "Qt's reading kept %zd bytes\n", ssize_t(after - before));
    return after == before && readsAsObject(text, object);
}

// A member's name as Qt lists it: a name spelled without an escape loses a
// leading byte order mark there, though not where Qt compares it.
QString listedName(const QByteArray &text, const JsonText::Member &m)
{
    if (text.mid(m.nameBegin, m.nameEnd - m.nameBegin).contains('\\'))
        return m.name;
    // Given a QByteArray, fromUtf8 would also stop at a NUL, which Qt keeps.
    const QByteArray utf8 = m.name.toUtf8();
    return QString::fromUtf8(utf8.constData(), utf8.size());
}

// A member's value as Qt reads it on its own.
QJsonValue valueAt(const QByteArray &text, const JsonText::Member &m)
{
    const QByteArray wrapped = '[' + text.mid(m.valueBegin, m.valueEnd - m.valueBegin) + ']';
    QtMayLeak leaks;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    check(error.error == QJsonParseError::NoError && document.isArray());
    return document.array().first();
}

// Whether the names are distinct and of characters from U+0001 to below the
// surrogates, which Qt's ways of comparing names all sort alike, so that Qt
// must keep each and list them in plain order.
bool plainDistinctNames(const QVector<JsonText::Member> &members)
{
    QSet<QString> seen;
    for (const JsonText::Member &m : members) {
        for (const QChar c : m.name) {
            if (c.unicode() == 0 || c.unicode() >= 0xD800)
                return false;
        }
        if (seen.contains(m.name))
            return false;
        seen.insert(m.name);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    JsonText::Object object;
    QJsonObject qt;
    const bool scanned = JsonText::scanObject(text, &object);
    {
        QtMayLeak leaks;
        check(scanned == readsAsObject(text, &qt));
    }
    if (!scanned)
        return 0;
    const QVector<JsonText::Member> &members = object.members;
    check(object.open >= 0 && text.at(object.open) == '{');
    for (const JsonText::Member &m : members) {
        check(text.at(m.nameBegin) == '"' && text.at(m.nameEnd - 1) == '"');
        check(m.nameEnd <= m.valueBegin && m.valueBegin < m.valueEnd);
    }

    const QStringList keys = qt.keys();
    const QVector<int> kept = JsonText::keptMembers(text, members);
    check(kept.size() == keys.size());
    for (int i = 0; i < kept.size(); ++i)
        check(listedName(text, members.at(kept.at(i))) == keys.at(i));
    if (plainDistinctNames(members)) {
        QStringList names;
        for (const JsonText::Member &m : members)
            names.append(m.name);
        std::sort(names.begin(), names.end());
        check(names == keys);
    }
    for (const QString &key : keys) {
        // Qt's lookup can miss a name it lists, when names that differ only
        // past the surrogates leave its sort inconsistent.
        const int read = JsonText::readMember(text, members, key);
        check(read < 0 ? qt.value(key).isUndefined()
                       : valueAt(text, members.at(read)) == qt.value(key));
    }

    const QByteArray keptOnly = JsonText::withoutDroppedValues(text);
    QJsonObject again;
    check(readsWithoutLeaking(keptOnly, &again) && again == qt);
    check(JsonText::withoutDroppedValues(keptOnly) == keptOnly);

    const QString own = QStringLiteral("nimbet");
    const QByteArray value = QByteArrayLiteral(R"({"x":[1]})");
    const bool repeats = !plainDistinctNames(members);
    for (const QByteArray &written : { value, QByteArray() }) {
        const QByteArray out = JsonText::withMember(text, object, own, written);
        JsonText::Object outObject;
        QJsonObject outQt;
        check(JsonText::scanObject(out, &outObject));
        {
            QtMayLeak leaks;
            check(readsAsObject(out, &outQt));
        }
        if (written.isNull())
            check(!outQt.contains(own));
        else
            check(outQt.value(own) == QJsonDocument::fromJson(written).object());
        if (repeats)
            continue;
        for (const QString &key : keys) {
            if (key != own)
                check(outQt.value(key) == qt.value(key));
        }
    }
    return 0;
}
