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
// The scanner takes exactly the texts that Qt's own parser (QJsonDocument::
// fromJson) reads as an object, since the dock and the other plug-ins read the
// shared document with it: where Qt is looser than RFC 8259 the scanner is too
// (raw control characters and any escaped character in strings, numbers such
// as ".5" or "1."), and where Qt is stricter so is the scanner (no number
// beyond a double, at most 1024 levels of nesting). It never recurses, so no
// text can exhaust the stack. It reads names as the Qt it is built with does:
// Qt 5 and Qt 6 tell some names apart differently (qtcompatjson.h).
namespace JsonText {

struct Member
{
    QString name;       // decoded, as Qt's parser compares it
    int nameBegin = 0;  // the name's opening quote
    int nameEnd = 0;    // one past its closing quote
    int valueBegin = 0; // the value's first byte
    int valueEnd = 0;   // one past the value's last byte
};

struct Object
{
    int open = -1;           // the opening brace
    QVector<Member> members; // in text order, repeated names included
};

// True when Qt's parser reads the whole text as one object: optional
// whitespace around it and an optional leading UTF-8 byte order mark; fills
// `object`.
bool scanObject(const QByteArray &text, Object *object);

// Of `members`, found in `text`, the one whose value Qt's parser gives for
// `name`, or -1 when Qt finds none. Of repeated names Qt 6 keeps the last one;
// so does Qt 5 in an object of up to 16 members, but not always in a larger
// one, its sort of the names not being stable.
int readMember(const QByteArray &text, const QVector<Member> &members, const QString &name);

// Of `members`, found in `text`, the ones Qt's parser keeps, one for each name
// as it tells names apart, in the order its object lists them.
QVector<int> keptMembers(const QByteArray &text, const QVector<Member> &members);

// `text`, which `object` describes, with every member called `name` dropped,
// and, unless `value` is null, a member `name` holding `value`: in the place of
// the member a reader sees (readMember), or after the last member when there
// was none. Every other member and every separator between kept members is
// copied byte for byte.
QByteArray withMember(const QByteArray &text, const Object &object, const QString &name,
                      const QByteArray &value);

// `value`, a JSON value Qt's parser accepts, with the value of each member Qt
// drops for a repeated name, in any object at any depth, replaced by 0. Qt
// reads the result exactly as it reads `value`, the names and their order
// being the same, but without keeping a dropped object or array, which Qt 5
// never frees. Text without such members comes back unchanged.
QByteArray withoutDroppedValues(const QByteArray &value);

// `name` as a JSON string, quotes included.
QByteArray quoted(const QString &name);

} // namespace JsonText

#endif // JSONTEXT_H
