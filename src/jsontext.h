// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef JSONTEXT_H
#define JSONTEXT_H

#include <QByteArray>
#include <QString>
#include <QVector>

// The top-level members of a JSON object as spans of its UTF-8 text, so that a
// writer can replace one member and leave every other byte as it was. Parsing
// the whole text into Qt's JSON classes and serialising it again would not:
// large integers lose precision, -0 becomes 0 and duplicate members collapse,
// all in members that belong to other programs.
//
// The scanner validates the text in full against JSON's grammar (RFC 8259:
// numbers, literals, escapes, unescaped control characters, well-formed UTF-8),
// so any conforming parser that accepts the text sees the very members found
// here; it never recurses, so no depth of nesting can exhaust the stack.
namespace JsonText {

struct Member
{
    QString name;       // decoded, as Qt's parser decodes it
    int nameBegin = 0;  // the name's opening quote
    int valueBegin = 0; // the value's first byte
    int valueEnd = 0;   // one past the value's last byte
};

struct Object
{
    int open = -1;           // the opening brace
    QVector<Member> members; // in text order, repeated names included
};

// True when the whole text is one JSON object, with optional whitespace around
// it and an optional leading UTF-8 byte order mark; fills `object`.
bool scanObject(const QByteArray &text, Object *object);

// `text`, which `object` describes, with every member called `name` dropped,
// and, unless `value` is null, a member `name` holding `value`: in the place of
// the last member of that name (the one a reader sees), or after the last member
// when there was none. Every other member and every separator between kept
// members is copied byte for byte.
QByteArray withMember(const QByteArray &text, const Object &object, const QString &name,
                      const QByteArray &value);

// True when `text` is one JSON value in which some object, at any depth, has
// two members of the same name.
bool hasRepeatedNames(const QByteArray &text);

// `name` as a JSON string, quotes included.
QByteArray quoted(const QString &name);

} // namespace JsonText

#endif // JSONTEXT_H
