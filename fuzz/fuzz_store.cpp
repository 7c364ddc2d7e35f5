// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary text in the dock's shared "pluginSettings" key, then store
// operations. Whatever the text, the key afterwards is either the text it held
// before, or the same top-level members with every token of every other
// plug-in's member unchanged and in order, plus Nimbet's member holding what
// was saved. The oracle has a token lexer of its own: it shares nothing with
// the store's scanner or with Qt's JSON parser, whose rounding it must catch.
#include "dockkey.h"
#include "nimbetplugin.h"
#include "nulldock.h"
#include "widgetplugin.h"

#include <QColor>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Fixture
{
    NullDock dock;
    NimbetPlugin plugin;
    std::unique_ptr<DockKey> gsettings;
    std::unique_ptr<WidgetPlugin> store;
};

Fixture *fixture = nullptr;

void check(bool condition)
{
    if (!condition)
        abort();
}

struct Token
{
    char kind; // '{', '}', '[', ']', ':', ',', '"' (string), '0' (number), 'a' (literal)
    QByteArray raw;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Splits text into tokens; false on a byte no token can start with or an
// unterminated string. Token contents are not validated: they are compared.
bool lex(const QByteArray &text, QVector<Token> *tokens)
{
    int i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < text.size()) {
        const char c = text.at(i);
        if (isSpace(c)) {
            ++i;
        } else if (QByteArray("{}[]:,").contains(c)) {
            tokens->append({ c, QByteArray(1, c) });
            ++i;
        } else if (c == '"') {
            int j = i + 1;
            while (j < text.size() && text.at(j) != '"')
                j += text.at(j) == '\\' ? 2 : 1;
            if (j >= text.size())
                return false;
            tokens->append({ '"', text.mid(i, j + 1 - i) });
            i = j + 1;
        } else if (QByteArray("-+.0123456789eE").contains(c) || (c >= 'a' && c <= 'z')) {
            const bool number = !(c >= 'a' && c <= 'z');
            int j = i;
            while (j < text.size() && !isSpace(text.at(j))
                   && !QByteArray("{}[]:,\"").contains(text.at(j)))
                ++j;
            tokens->append({ number ? '0' : 'a', text.mid(i, j - i) });
            i = j;
        } else {
            return false;
        }
    }
    return true;
}

// UTF-8 bytes as a name holds them: QString::fromUtf8 drops a byte order mark
// in front, which is a character of the name to a JSON reader.
QString utf8(const QByteArray &bytes)
{
    QString out;
    int i = 0;
    while (bytes.mid(i, 3) == "\xEF\xBB\xBF") {
        out += QChar(0xFEFF);
        i += 3;
    }
    return out + QString::fromUtf8(bytes.mid(i));
}

// A string token's text, escapes resolved into UTF-16 units.
QString decode(const QByteArray &raw)
{
    QString out;
    const QByteArray body = raw.mid(1, raw.size() - 2);
    int run = 0;
    for (int i = 0; i < body.size(); ++i) {
        if (body.at(i) != '\\')
            continue;
        out += utf8(body.mid(run, i - run));
        const char e = i + 1 < body.size() ? body.at(i + 1) : '\0';
        static const QByteArray from("bfnrt"), to("\b\f\n\r\t");
        if (e == 'u') {
            out += QChar(body.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 5;
        } else {
            out += QLatin1Char(from.contains(e) ? to.at(from.indexOf(e)) : e);
            i += 1;
        }
        run = i + 1;
    }
    return out + utf8(body.mid(run));
}

struct TopMember
{
    QString name;
    QVector<Token> tokens; // name, colon and value
};

// The top-level members of an object's tokens; false unless the tokens are
// one object whose members are a string, a colon and a balanced value.
bool topMembers(const QVector<Token> &tokens, QVector<TopMember> *members)
{
    if (tokens.size() < 2 || tokens.first().kind != '{' || tokens.last().kind != '}')
        return false;
    int i = 1;
    const int last = tokens.size() - 1;
    while (i < last) {
        if (tokens.at(i).kind != '"' || i + 2 >= last || tokens.at(i + 1).kind != ':')
            return false;
        TopMember member;
        member.name = decode(tokens.at(i).raw);
        int depth = 0;
        int j = i;
        for (; j < last; ++j) {
            const char kind = tokens.at(j).kind;
            if (kind == '{' || kind == '[')
                ++depth;
            else if (kind == '}' || kind == ']')
                --depth;
            if (depth < 0)
                return false;
            if (depth == 0 && kind == ',')
                break;
        }
        if (depth != 0)
            return false;
        member.tokens = tokens.mid(i, j - i);
        members->append(member);
        i = j + 1;
        if (j < last && i == last)
            return false; // a comma before the closing brace
    }
    return true;
}

bool sameTokens(const QVector<Token> &a, const QVector<Token> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).kind != b.at(i).kind || a.at(i).raw != b.at(i).raw)
            return false;
    }
    return true;
}

// Whether Nimbet's member (name, colon, object) holds `key` as a top-level
// member whose value is the one token `value`.
bool holds(const TopMember &own, const QByteArray &key, const QByteArray &value)
{
    int depth = 0;
    for (int i = 2; i + 2 < own.tokens.size(); ++i) {
        const Token &t = own.tokens.at(i);
        if (t.kind == '{' || t.kind == '[')
            ++depth;
        else if (t.kind == '}' || t.kind == ']')
            --depth;
        else if (depth == 1 && t.kind == '"' && t.raw == key && own.tokens.at(i + 1).kind == ':')
            return own.tokens.at(i + 2).raw == value;
    }
    return false;
}

// What the operation must have left in Nimbet's member.
enum class Own { Saved, Removed, RemovedAll };

void checkDocument(const QByteArray &before, const QByteArray &after, Own expected,
                   const QByteArray &savedKey = QByteArray(),
                   const QByteArray &savedValue = QByteArray())
{
    if (after == before)
        return;
    // The key changed, so it held an object, and every member but Nimbet's
    // is still there token for token, in the same order.
    QVector<Token> oldTokens, newTokens;
    QVector<TopMember> oldMembers, newMembers;
    check(lex(before, &oldTokens) && topMembers(oldTokens, &oldMembers));
    check(lex(after, &newTokens) && topMembers(newTokens, &newMembers));
    const QString own = QStringLiteral("nimbet");
    QVector<TopMember> oldOthers, newOthers;
    const TopMember *ownMember = nullptr;
    bool hadOwn = false;
    for (const TopMember &m : oldMembers) {
        if (m.name != own)
            oldOthers.append(m);
        hadOwn |= m.name == own;
    }
    for (const TopMember &m : newMembers) {
        if (m.name != own) {
            newOthers.append(m);
            continue;
        }
        check(!ownMember); // one member of Nimbet's at most
        ownMember = &m;
    }
    check(oldOthers.size() == newOthers.size());
    for (int i = 0; i < oldOthers.size(); ++i)
        check(sameTokens(oldOthers.at(i).tokens, newOthers.at(i).tokens));
    if (ownMember)
        check(ownMember->tokens.size() >= 4 && ownMember->tokens.at(2).kind == '{');
    switch (expected) {
    case Own::Saved:
        check(ownMember && holds(*ownMember, savedKey, savedValue));
        break;
    case Own::RemovedAll:
        // Values other than the two removed ones may have kept the member.
        check(hadOwn || !ownMember);
        break;
    case Own::Removed:
        break;
    }
}

QByteArray storedText()
{
    return fixture->gsettings->bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GSETTINGS_SCHEMA_DIR", NIMBET_FUZZ_SCHEMA_DIR, 1);
    // GSettings reports every write through the event loop; without an
    // application object and its delivery those reports pile up for ever.
    static int argc = 1;
    static char name[] = "fuzz_store";
    static char *argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
    fixture = new Fixture;
    fixture->gsettings.reset(new DockKey);
    fixture->store.reset(new WidgetPlugin(&fixture->dock));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t ops = data[0];
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    // GSettings holds only valid UTF-8; other bytes never reach the store.
    const QString text = QString::fromUtf8(input);
    WidgetPlugin &store = *fixture->store;
    NimbetPlugin *plugin = &fixture->plugin;

    fixture->gsettings->setText(text);
    const QByteArray before = storedText();

    const QString name = QStringLiteral("fontSizeSpinBox");
    store.getValue(plugin, name, 9);
    check(storedText() == before);

    switch (ops % 5) {
    case 0:
        store.saveValue(plugin, name, 12);
        checkDocument(before, storedText(), Own::Saved, "\"fontSizeSpinBox\"", "12");
        break;
    case 1:
        store.saveValue(plugin, QStringLiteral("netUpWidget"), QColor(0, 78, 239, 200));
        checkDocument(before, storedText(), Own::Saved, "\"netUpWidget\"", "\"#c8004eef\"");
        break;
    case 2:
        store.removeValue(plugin, { name });
        checkDocument(before, storedText(), Own::Removed);
        break;
    case 3:
        store.saveValues(plugin,
                         { { QStringLiteral("cpuDiyWordLineEdit"), QStringLiteral("\"\\") },
                           { QStringLiteral("enable"), bool(ops & 0x10) },
                           { name, -0.0 } });
        checkDocument(before, storedText(), Own::Saved, "\"cpuDiyWordLineEdit\"", R"("\"\\")");
        break;
    default:
        store.saveValue(plugin, QStringLiteral("enable"), bool(ops & 0x10));
        store.removeValue(plugin, { QStringLiteral("enable"), name });
        checkDocument(before, storedText(), Own::RemovedAll);
        break;
    }

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
