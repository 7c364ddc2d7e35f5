// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "jsontext.h"

#include "qtcompatjson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace JsonText {

namespace {

// Qt's parser refuses a text with more containers open at once, the outermost
// object counted.
constexpr int nestingLimit = 1024;

// Scans JSON text byte by byte to find where each top-level member of an object starts and ends,
// and rebuilds the text with one member replaced, added or dropped. A cursor moves forward over
// the bytes; scanObject records its offsets around each name and value, and withMember later cuts
// the same text at those offsets. The spans therefore fit only the exact text they were taken
// from. hasRepeatedNames runs the same value scan with a flag attached that makes it collect the
// names of each open object.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendCode(QString *decoded, uint code)
{
    if (QChar::requiresSurrogates(code)) {
        decoded->append(QChar(QChar::highSurrogate(code)));
        decoded->append(QChar(QChar::lowSurrogate(code)));
    } else {
        decoded->append(QChar(ushort(code)));
    }
}

class Scanner
{
public:
    explicit Scanner(const QByteArray &text)
        : begin(text.constData())
        , p(begin)
        , end(begin + text.size())
    { }

    int offset() const { return int(p - begin); }
    bool atEnd() const { return p == end; }
    // The end is tested before the byte is read, so peek and take may be called at the end of the
    // text, where they return false.
    bool peek(char c) const { return p != end && *p == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++p;
        return true;
    }

    void skipSpace()
    {
        while (p != end && isSpace(*p))
            ++p;
    }

    void skipByteOrderMark()
    {
        // Qt looks for the mark only in a text longer than the mark; a text
        // of the mark alone is no object either way.
        if (end - p > 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF')
            p += 3;
    }

    // A string at the current quote; decodes it into `decoded` when given.
    // Qt takes raw control characters, and a backslash before any character
    // but "u" stands for that character.
    bool string(QString *decoded)
    {
        if (!take('"'))
            return false;
        const char *run = p; // raw bytes not yet decoded
        auto flush = [&](const char *upTo) {
            if (!decoded)
                return;
            // QString::fromUtf8 drops a byte order mark in front; Qt's parser
            // keeps it in the name it compares, if not in the one it lists.
            while (upTo - run >= 3 && run[0] == '\xEF' && run[1] == '\xBB' && run[2] == '\xBF') {
                decoded->append(QChar(0xFEFF));
                run += 3;
            }
            decoded->append(QString::fromUtf8(run, int(upTo - run)));
        };
        while (p != end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                flush(p);
                ++p;
                return true;
            }
            if (c >= 0x80) {
                if (!utf8Character())
                    return false;
                continue;
            }
            if (c != '\\') {
                ++p;
                continue;
            }
            flush(p);
            if (++p == end)
                return false;
            // A byte above 0x7F is taken alone, as this Qt takes it, its
            // UTF-8 sequence left unchecked.
            const uint escaped = QtCompat::Json::escapedByte(*p++);
            uint code = escaped;
            switch (escaped) {
            case 'b':
                code = 0x08;
                break;
            case 'f':
                code = 0x0C;
                break;
            case 'n':
                code = 0x0A;
                break;
            case 'r':
                code = 0x0D;
                break;
            case 't':
                code = 0x09;
                break;
            case 'u': {
                if (end - p < 4)
                    return false;
                code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(p[i]);
                    if (digit < 0)
                        return false;
                    code = code * 16 + uint(digit);
                }
                p += 4;
                // Surrogates stay single units, paired or not, as Qt keeps them.
                break;
            }
            default:
                break;
            }
            if (decoded)
                appendCode(decoded, code);
            run = p;
        }
        return false;
    }

    // One well-formed UTF-8 character of two to four bytes: no overlong form,
    // no encoded surrogate, nothing beyond U+10FFFF.
    bool utf8Character()
    {
        const unsigned char lead = static_cast<unsigned char>(*p);
        int length = 0;
        // Only the second byte has a narrower range after certain leads. E0 80 80 would be an
        // overlong form, so E0 needs at least A0; ED A0 would begin a surrogate, so ED allows at
        // most 9F; F4 90 would pass U+10FFFF, so F4 allows at most 8F.
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Stray continuation bytes, the leads C0 and C1, which can only start overlong forms,
            // and F5 upwards.
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            const unsigned char byte = static_cast<unsigned char>(p[i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
                return false;
        }
        p += length;
        return true;
    }

    int digits()
    {
        const char *start = p;
        while (p != end && isDigit(*p))
            ++p;
        return int(p - start);
    }

    // A number as Qt's parser reads one: the longest run of an optional minus,
    // "0" or any digits, an optional point with any digits and an optional
    // exponent with any digits, which must then convert, to a 64-bit integer
    // or else to a double that is finite and not a nonzero value rounded to
    // zero. The common forms are settled here; the others go through the very
    // conversions Qt's parser uses, so ranges and rounding are its own.
    bool number()
    {
        const char *start = p;
        take('-');
        const int integerDigits = take('0') ? 1 : digits();
        const bool point = take('.');
        const int fractionDigits = point ? digits() : 0;
        const bool exponent = peek('e') || peek('E');
        if (exponent) {
            ++p;
            if (!take('+'))
                take('-');
            digits();
        }
        if (p == end)
            return false;
        const bool isInt = !point && !exponent;
        const qsizetype length = p - start;
        // No more than 18 digits fit a 64-bit integer; a fraction of at most
        // 300 characters can neither overflow a double nor round to zero.
        if (isInt && integerDigits >= 1 && integerDigits <= 18)
            return true;
        if (point && !exponent && integerDigits >= 1 && fractionDigits >= 1 && length <= 300)
            return true;
        numberText.resize(int(length));
        std::memcpy(numberText.data(), start, size_t(length));
        bool ok = false;
        if (isInt) {
            numberText.toLongLong(&ok);
            if (ok)
                return true;
        }
        numberText.toDouble(&ok);
        return ok;
    }

    // A literal or a number.
    bool scalar()
    {
        for (const char *literal : { "true", "false", "null" }) {
            if (*p != *literal)
                continue;
            const qsizetype length = qstrlen(literal);
            if (end - p < length || qstrncmp(p, literal, uint(length)) != 0)
                return false;
            p += length;
            return true;
        }
        return number();
    }

    // A member's name and its colon, leaving the scanner at the value; fills
    // the member's spans, the value's end excepted, and its decoded name when
    // `decode` is set.
    bool name(Member *member, bool decode)
    {
        skipSpace();
        member->nameBegin = offset();
        if (!string(decode ? &member->name : nullptr))
            return false;
        member->nameEnd = offset();
        skipSpace();
        if (!take(':'))
            return false;
        skipSpace();
        member->valueBegin = offset();
        return true;
    }

    // One value of any depth, inside `depth` open containers. Containers are
    // followed with a stack of their closing characters rather than by
    // recursion: a deeply nested text must not run the dock out of stack.
    bool value(int depth)
    {
        std::vector<char> closers;
        // With onObject set: the members of each open container so far.
        std::vector<QVector<Member>> open;
        const bool recording = bool(onObject);
        Member unrecorded;
        const auto memberName = [&]() {
            if (!recording)
                return name(&unrecorded, false);
            open.back().append(Member());
            return name(&open.back().last(), true);
        };
        for (;;) {
            skipSpace();
            if (p == end)
                return false;
            if (*p == '{' || *p == '[') {
                if (depth + int(closers.size()) + 1 > nestingLimit)
                    return false;
                const char closer = *p == '{' ? '}' : ']';
                ++p;
                skipSpace();
                if (!take(closer)) {
                    closers.push_back(closer);
                    if (recording)
                        open.emplace_back();
                    if (closer == '}' && !memberName())
                        return false;
                    continue;
                }
            } else if (*p == '"') {
                if (!string(nullptr))
                    return false;
            } else if (!scalar()) {
                return false;
            }
            // A value ended: close what it ends, or go on after a comma.
            for (;;) {
                if (closers.empty())
                    return true;
                if (recording && closers.back() == '}')
                    open.back().last().valueEnd = offset();
                skipSpace();
                if (take(',')) {
                    if (closers.back() == '}' && !memberName())
                        return false;
                    break;
                }
                if (!take(closers.back()))
                    return false;
                if (recording) {
                    if (closers.back() == '}')
                        onObject(open.back());
                    open.pop_back();
                }
                closers.pop_back();
            }
        }
    }

    // When set, value() hands it the members of every non-empty object it
    // reads, inner objects before the ones around them.
    std::function<void(const QVector<Member> &)> onObject;

private:
    const char *begin;
    const char *p;
    const char *end;
    QByteArray numberText; // a number Qt's conversions must settle
};

// A name coarsened to what Qt's sort of names always tells apart. Qt keeps a
// name with an escape in it as UTF-16 and one without as UTF-8; where Qt 5
// compares the two it turns a lone surrogate into U+FFFD, and it compares two
// UTF-8 names up to a NUL in both. Names Qt takes for one have the same key
// here; names with different keys are never one name to Qt.
QString nameKey(const QString &name)
{
    QString out = name;
    if constexpr (QtCompat::Json::namesCutAtNul) {
        const int nul = out.indexOf(QChar(0));
        if (nul >= 0)
            out.truncate(nul);
    }
    if constexpr (QtCompat::Json::loneSurrogateAsReplacement) {
        for (int i = 0; i < out.size(); ++i) {
            const QChar c = out.at(i);
            if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                out[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

bool mayRepeatNames(const QVector<Member> &members)
{
    if (members.size() < 2)
        return false;
    QSet<QString> seen;
    seen.reserve(members.size());
    for (const Member &m : members) {
        const QString name = nameKey(m.name);
        if (seen.contains(name))
            return true;
        seen.insert(name);
    }
    return false;
}

// Qt's object for `members` with their values replaced by their indexes: Qt
// sorts an object's names, then drops all but one of each run of one name.
// Qt 5's sort is not stable, and Qt's ways of comparing names need not agree
// with each other, so only its own parser knows which one stays. The names are
// their own bytes, which Qt decodes and stores as it does in the real text.
QJsonObject indexObject(const QByteArray &text, const QVector<Member> &members)
{
    QByteArray skeleton(1, '{');
    for (int i = 0; i < members.size(); ++i) {
        const Member &m = members.at(i);
        if (i > 0)
            skeleton += ',';
        skeleton.append(text.constData() + m.nameBegin, m.nameEnd - m.nameBegin);
        skeleton += ':';
        skeleton += QByteArray::number(i);
    }
    skeleton += '}';
    return QJsonDocument::fromJson(skeleton).object();
}

} // namespace

bool scanObject(const QByteArray &text, Object *object)
{
    Scanner scanner(text);
    Object result;
    scanner.skipByteOrderMark();
    scanner.skipSpace();
    result.open = scanner.offset();
    if (!scanner.take('{'))
        return false;
    scanner.skipSpace();
    if (!scanner.take('}')) {
        for (;;) {
            Member member;
            if (!scanner.name(&member, true) || !scanner.value(1))
                return false;
            member.valueEnd = scanner.offset();
            result.members.append(member);
            scanner.skipSpace();
            if (scanner.take('}'))
                break;
            if (!scanner.take(','))
                return false;
        }
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        return false;
    *object = result;
    return true;
}

int readMember(const QByteArray &text, const QVector<Member> &members, const QString &name)
{
    const QString wanted = nameKey(name);
    int found = -1;
    int count = 0;
    for (int i = 0; i < members.size(); ++i) {
        if (nameKey(members.at(i).name) == wanted) {
            found = i;
            ++count;
        }
    }
    if (count == 0)
        return -1;
    // Qt finds a name by a binary search of the names it sorted. A name of
    // characters from U+0001 to below the surrogates compares alike with any
    // other in each of its ways of comparing, so one it holds once is always
    // found; otherwise its sort may be inconsistent, and only Qt knows.
    const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() != 0 && c.unicode() < 0xD800;
    });
    if (count == 1 && plain && members.at(found).name == name)
        return found;
    const QJsonValue index = indexObject(text, members).value(name);
    return index.isDouble() ? index.toInt() : -1;
}

QVector<int> keptMembers(const QByteArray &text, const QVector<Member> &members)
{
    QVector<int> kept;
    if (members.size() < 2) {
        if (!members.isEmpty())
            kept.append(0);
        return kept;
    }
    const QJsonObject index = indexObject(text, members);
    kept.reserve(index.size());
    for (auto it = index.constBegin(); it != index.constEnd(); ++it)
        kept.append(it.value().toInt());
    return kept;
}

QByteArray withMember(const QByteArray &text, const Object &object, const QString &name,
                      const QByteArray &value)
{
    const QVector<Member> &members = object.members;
    const QByteArray member = value.isNull() ? QByteArray() : quoted(name) + ':' + value;
    if (members.isEmpty())
        return text.left(object.open + 1) + member + text.mid(object.open + 1);

    const int read = readMember(text, members, name);
    QByteArray out = text.left(members.first().nameBegin);
    out.reserve(text.size() + member.size() + 1);
    bool first = true;
    for (int i = 0; i < members.size(); ++i) {
        const Member &m = members[i];
        const bool replaced = i == read && !value.isNull();
        if (m.name == name && !replaced)
            continue;
        // The separator in front of a kept member holds exactly one comma,
        // whichever members before it were dropped.
        if (!first)
            out += text.mid(members[i - 1].valueEnd, m.nameBegin - members[i - 1].valueEnd);
        first = false;
        if (replaced)
            out += text.mid(m.nameBegin, m.valueBegin - m.nameBegin) + value;
        else
            out += text.mid(m.nameBegin, m.valueEnd - m.nameBegin);
    }
    if (read < 0 && !value.isNull())
        out += ',' + member;
    out += text.mid(members.last().valueEnd);
    return out;
}

QByteArray withoutDroppedValues(const QByteArray &value)
{
    // The spans of the dropped values, inner ones before the values around
    // them, as objects close.
    std::vector<std::pair<int, int>> dropped;
    Scanner scanner(value);
    scanner.onObject = [&](const QVector<Member> &members) {
        if (!mayRepeatNames(members))
            return;
        QVector<bool> kept(members.size(), false);
        for (const int i : keptMembers(value, members))
            kept[i] = true;
        for (int i = 0; i < members.size(); ++i) {
            if (!kept.at(i))
                dropped.emplace_back(members.at(i).valueBegin, members.at(i).valueEnd);
        }
    };
    // Qt skips a byte order mark in front of a whole document.
    scanner.skipByteOrderMark();
    if (!scanner.value(0) || dropped.empty())
        return value;
    std::sort(dropped.begin(), dropped.end());
    QByteArray out;
    out.reserve(value.size());
    int copied = 0;
    for (const auto &span : dropped) {
        if (span.first < copied)
            continue; // inside a value already replaced
        out.append(value.constData() + copied, span.first - copied);
        out += '0';
        copied = span.second;
    }
    out.append(value.constData() + copied, value.size() - copied);
    return out;
}

QByteArray quoted(const QString &name)
{
    QByteArray out(1, '"');
    for (const char c : name.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[(c >> 4) & 0xF];
            out += "0123456789abcdef"[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace JsonText
