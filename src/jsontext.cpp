// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "jsontext.h"

#include <QSet>

#include <vector>

namespace JsonText {

namespace {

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

// A cursor over borrowed bytes: it keeps pointers into the QByteArray, which must stay alive and
// unmodified while the scanner is in use. A method that returns false may leave the cursor part of
// the way through, so callers give up on the text instead of trying another reading.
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

    // Moves the cursor only; offsets still count from the first byte of the text, so a mark adds 3
    // to each of them.
    void skipByteOrderMark()
    {
        if (end - p >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF')
            p += 3;
    }

    // A string at the current quote; decodes it into `decoded` when given.
    bool string(QString *decoded)
    {
        if (!take('"'))
            return false;
        const char *run = p; // raw bytes not yet decoded
        // Decodes the bytes since run in one go. It is called only at a quote or a backslash, both
        // ASCII, so a multi-byte character is never split between two decodings.
        auto flush = [&](const char *upTo) {
            if (decoded)
                decoded->append(QString::fromUtf8(run, int(upTo - run)));
        };
        while (p != end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                flush(p);
                ++p;
                return true;
            }
            if (c < 0x20)
                return false; // control characters must be escaped
            if (c >= 0x80) {
                if (!utf8Character())
                    return false;
                // utf8Character has already moved past the whole character, and its bytes stay in
                // the current run for the next flush.
                continue;
            }
            if (c != '\\') {
                ++p;
                continue;
            }
            flush(p);
            // The text may end right after a backslash, so the end is checked before the escape
            // letter is read.
            if (++p == end)
                return false;
            const char e = *p++;
            QChar unit;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                unit = QLatin1Char(e);
                break;
            case 'b':
                unit = QChar(0x08);
                break;
            case 'f':
                unit = QChar(0x0C);
                break;
            case 'n':
                unit = QChar(0x0A);
                break;
            case 'r':
                unit = QChar(0x0D);
                break;
            case 't':
                unit = QChar(0x09);
                break;
            case 'u': {
                if (end - p < 4)
                    return false;
                ushort code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(p[i]);
                    if (digit < 0)
                        return false;
                    code = ushort(code * 16 + digit);
                }
                p += 4;
                // Surrogates stay single units, paired or not, as Qt keeps them.
                unit = QChar(code);
                break;
            }
            default:
                return false;
            }
            if (decoded)
                decoded->append(unit);
            // The next run starts after the escape, so its raw bytes are not decoded a second time
            // as ordinary text.
            run = p;
        }
        // The text ended before a closing quote.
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

    bool digits()
    {
        const char *start = p;
        while (p != end && isDigit(*p))
            ++p;
        return p != start;
    }

    // A literal, or a number in JSON's grammar: an optional minus, an integer
    // part without leading zeros, an optional fraction and an optional exponent.
    bool scalar()
    {
        for (const char *literal : { "true", "false", "null" }) {
            const qsizetype length = qstrlen(literal);
            // Only the prefix is compared. In "trueish" the scan stops after "true", and the
            // leftover letters fail in the caller, which expects a comma, a closer or the end.
            if (end - p >= length && qstrncmp(p, literal, uint(length)) == 0) {
                p += length;
                return true;
            }
        }
        take('-');
        // A leading 0 must stand alone as the integer part. For "01" the scan stops after the 0
        // and the 1 is left over for the caller to refuse.
        if (!take('0') && !digits())
            return false;
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    // A member's name and its colon, leaving the scanner at the value.
    bool name(QString *decoded)
    {
        skipSpace();
        if (!string(decoded))
            return false;
        skipSpace();
        if (!take(':'))
            return false;
        skipSpace();
        return true;
    }

    // One value of any depth. Containers are followed with a stack of their
    // closing characters rather than by recursion: a deeply nested text must not
    // run the dock out of stack.
    bool value()
    {
        // For {"a":[1]} the stack grows to } and then ]; after the 1, the inner loop takes ] and }
        // in turn, finds the stack empty and returns.
        std::vector<char> closers;
        // With `duplicates` set: the names seen so far in each open object.
        std::vector<QSet<QString>> names;
        const auto memberName = [&]() {
            if (!duplicates)
                return name(nullptr);
            QString decoded;
            if (!name(&decoded))
                return false;
            QSet<QString> &seen = names.back();
            *duplicates = *duplicates || seen.contains(decoded);
            seen.insert(decoded);
            return true;
        };
        for (;;) {
            skipSpace();
            if (p == end)
                return false;
            if (*p == '{' || *p == '[') {
                const char closer = *p == '{' ? '}' : ']';
                ++p;
                skipSpace();
                // An empty container is complete as soon as its closer is taken. It is not pushed
                // and falls through to the code that handles an ended value.
                if (!take(closer)) {
                    closers.push_back(closer);
                    // names has one set for each } in closers and none for arrays, so the two
                    // stacks must be pushed and popped together.
                    if (duplicates && closer == '}')
                        names.emplace_back();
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
                // Returning before any white space is skipped leaves the cursor one past the
                // value's last byte, which scanObject stores as valueEnd.
                if (closers.empty())
                    return true;
                skipSpace();
                if (take(',')) {
                    if (closers.back() == '}' && !memberName())
                        return false;
                    // After a comma another value must follow, so in "[1,]" the outer loop meets
                    // the ] and scalar() refuses it.
                    break;
                }
                if (!take(closers.back()))
                    return false;
                if (duplicates && closers.back() == '}')
                    names.pop_back();
                closers.pop_back();
            }
        }
    }

    // Set by value() to whether some object in it repeats a member name,
    // when not null.
    bool *duplicates = nullptr;

private:
    const char *begin;
    const char *p;
    const char *end;
};

} // namespace

bool hasRepeatedNames(const QByteArray &text)
{
    Scanner scanner(text);
    bool repeated = false;
    scanner.duplicates = &repeated;
    return scanner.value() && repeated;
}

bool scanObject(const QByteArray &text, Object *object)
{
    Scanner scanner(text);
    // Filled locally and copied out only at the end, so the caller's object is untouched when the
    // scan fails.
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
            scanner.skipSpace();
            // For {"a": 1} the brace is at 0, nameBegin is 1, valueBegin 6 and valueEnd 7.
            member.nameBegin = scanner.offset();
            if (!scanner.name(&member.name))
                return false;
            member.valueBegin = scanner.offset();
            if (!scanner.value())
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

// The value is spliced in as it stands, so it has to be JSON text already. With
// {"a":1,"b":2,"a":3}, the name a and the value 9, the result is {"b":2,"a":9}; with a null value
// it is {"b":2}.
QByteArray withMember(const QByteArray &text, const Object &object, const QString &name,
                      const QByteArray &value)
{
    const QVector<Member> &members = object.members;
    const QByteArray member = value.isNull() ? QByteArray() : quoted(name) + ':' + value;
    if (members.isEmpty())
        return text.left(object.open + 1) + member + text.mid(object.open + 1);

    int last = -1;
    for (int i = 0; i < members.size(); ++i) {
        if (members[i].name == name)
            last = i;
    }
    QByteArray out = text.left(members.first().nameBegin);
    out.reserve(text.size() + member.size() + 1);
    bool first = true;
    for (int i = 0; i < members.size(); ++i) {
        const Member &m = members[i];
        // True for one member at most, the last of that name; earlier ones of the same name are
        // dropped.
        const bool replaced = i == last && !value.isNull();
        if (m.name == name && !replaced)
            continue;
        // The separator in front of a kept member holds exactly one comma,
        // whichever members before it were dropped.
        if (!first)
            out += text.mid(members[i - 1].valueEnd, m.nameBegin - members[i - 1].valueEnd);
        first = false;
        // The name is copied from the text, which keeps its original escapes and the spacing
        // around the colon.
        if (replaced)
            out += text.mid(m.nameBegin, m.valueBegin - m.nameBegin) + value;
        else
            out += text.mid(m.nameBegin, m.valueEnd - m.nameBegin);
    }
    if (last < 0 && !value.isNull())
        out += ',' + member;
    out += text.mid(members.last().valueEnd);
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
