// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The JSON text scanner: which texts it takes for one object (those Qt's own
// parser reads as one), the member spans it finds, the member Qt reads of
// repeated names, and the member splice that must leave every other byte alone.
// Where Qt 5 and Qt 6 read a text differently, a row states both.
#include "jsontext.h"
#include "qt5or6.h"
#include "qtmayleak.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <utility>
#include <vector>

namespace {

// Qt's verdict on a text: whether it reads it as an object, and that object.
bool qtReadsObject(const QByteArray &text, QJsonObject *object = nullptr)
{
    QtMayLeak leaks;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    if (object)
        *object = document.object();
    return true;
}

// A member's value as Qt reads it on its own.
QJsonValue qtValue(const QByteArray &text, const JsonText::Member &m)
{
    QtMayLeak leaks;
    const QByteArray wrapped = '[' + text.mid(m.valueBegin, m.valueEnd - m.valueBegin) + ']';
    return QJsonDocument::fromJson(wrapped).array().first();
}

// A literal's bytes, NULs included.
template<int N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// An object of `count` members named p00, p01 and so on, after `head`.
QByteArray manyMembers(const QByteArray &head, int count)
{
    QByteArray text = '{' + head;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(",\"p%1\":%2").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
    return text + '}';
}

} // namespace

class TestJsonText : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void numbersAsQtReadsThem();
    void stringsAsQtReadsThem();
    void members_data();
    void members();
    void deepNesting();
    void readMember_data();
    void readMember();
    void keptMembers_data();
    void keptMembers();
    void withMember_data();
    void withMember();
    void withoutDroppedValues_data();
    void withoutDroppedValues();
    void quoted_data();
    void quoted();
};

void TestJsonText::accepts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("spaces everywhere") << QByteArray(" \t\r\n{ \"a\" : [ 1 , { } ] }\n ") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{}") << true;
    QTest::newRow("numbers") << QByteArray(
        R"({"a":[0,-0,1.5,-2e10,3E+2,4e-1,18446744073709551615]})")
                             << true;
    QTest::newRow("literals") << QByteArray(R"({"a":[true,false,null]})") << true;
    QTest::newRow("escapes") << QByteArray(R"({"a":"\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00"})") << true;
    QTest::newRow("UTF-8") << QByteArray("{\"\xE5\xA4\x84\":\"\xF0\x9F\x98\x80\xC3\xA9\"}") << true;
    QTest::newRow("lone surrogate escape") << QByteArray(R"({"a":"\ud800"})") << true;

    // Not JSON, but Qt's parser reads these, and so the dock and other
    // plug-ins do.
    QTest::newRow("no integer part") << QByteArray(R"({"a":.5})") << true;
    QTest::newRow("no integer part, negative") << QByteArray(R"({"a":-.5})") << true;
    QTest::newRow("empty fraction") << QByteArray(R"({"a":1.})") << true;
    QTest::newRow("empty fraction, exponent") << QByteArray(R"({"a":[0.e1,1.E-2]})") << true;
    QTest::newRow("unknown escape") << QByteArray(R"({"a":"\q","\%":"\'"})") << true;
    QTest::newRow("escaped control character") << QByteArray("{\"a\":\"\\\t\"}") << true;
    QTest::newRow("raw control character") << QByteArray("{\"a\":\"x\x01y\"}") << true;
    QTest::newRow("raw tab") << QByteArray("{\"a\":\"x\ty\"}") << true;
    QTest::newRow("raw line break") << QByteArray("{\"a\":\"x\ny\"}") << true;
    QTest::newRow("raw NUL") << bytes("{\"a\":\"\0\"}") << true;
    // The byte after a backslash is taken alone, whatever follows it.
    QTest::newRow("escaped byte above 0x7F") << QByteArray("{\"a\":\"\\\xC3\"}") << true;
    QTest::newRow("smallest double") << QByteArray(R"({"a":[5e-324,3e-324]})") << true;
    QTest::newRow("largest double") << QByteArray(R"({"a":1.7976931348623157e308})") << true;
    QTest::newRow("zero with any exponent") << QByteArray(R"({"a":[0e-400,0.0e999999]})") << true;
    QTest::newRow("integer of 309 digits")
        << QByteArray("{\"a\":1" + QByteArray(308, '0') + "}") << true;
    QTest::newRow("fraction of 320 digits")
        << QByteArray("{\"a\":0." + QByteArray(318, '0') + "1}") << true;
    // Qt takes a number of any length that converts to a finite double, not
    // rounded to zero; the scanner settles short ones itself, so these lie at
    // the true limits, past the length it settles.
    QTest::newRow("fraction of 325 characters, 1e-323")
        << QByteArray("{\"a\":0." + QByteArray(322, '0') + "1}") << true;
    QTest::newRow("fraction of 1002 characters")
        << QByteArray("{\"a\":0." + QByteArray(1000, '5') + "}") << true;
    QTest::newRow("fraction with 308 integer digits")
        << QByteArray("{\"a\":" + QByteArray(308, '9') + ".5}") << true;

    QTest::newRow("empty text") << QByteArray() << false;
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF") << false;
    QTest::newRow("byte order mark after a space") << QByteArray(" \xEF\xBB\xBF{}") << false;
    QTest::newRow("array") << QByteArray("[]") << false;
    QTest::newRow("number") << QByteArray("1") << false;
    QTest::newRow("string") << QByteArray(R"("{}")") << false;
    QTest::newRow("garbage after") << QByteArray("{} x") << false;
    QTest::newRow("two objects") << QByteArray("{}{}") << false;
    QTest::newRow("unterminated") << QByteArray(R"({"a":{)") << false;
    QTest::newRow("bare name") << QByteArray("{a:1}") << false;
    QTest::newRow("no colon") << QByteArray(R"({"a" 1})") << false;
    QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})") << false;
    QTest::newRow("trailing comma in array") << QByteArray(R"({"a":[1,]})") << false;
    QTest::newRow("leading comma") << QByteArray(R"({,"a":1})") << false;
    QTest::newRow("missing comma") << QByteArray(R"({"a":1 "b":2})") << false;
    QTest::newRow("mismatched close") << QByteArray(R"({"a":[1}})") << false;
    QTest::newRow("leading zero") << QByteArray(R"({"a":01})") << false;
    QTest::newRow("negative leading zero") << QByteArray(R"({"a":-00.5})") << false;
    QTest::newRow("plus sign") << QByteArray(R"({"a":+1})") << false;
    QTest::newRow("bare minus") << QByteArray(R"({"a":-})") << false;
    QTest::newRow("point alone") << QByteArray(R"({"a":[-.]})") << false;
    QTest::newRow("exponent without digits before") << QByteArray(R"({"a":.e1})") << false;
    QTest::newRow("empty exponent") << QByteArray(R"({"a":1e+})") << false;
    QTest::newRow("exponent letter alone") << QByteArray(R"({"a":1e})") << false;
    QTest::newRow("two points") << QByteArray(R"({"a":1.5.5})") << false;
    QTest::newRow("hex") << QByteArray(R"({"a":0x1})") << false;
    QTest::newRow("infinity") << QByteArray(R"({"a":inf})") << false;
    QTest::newRow("beyond a double") << QByteArray(R"({"a":1e400})") << false;
    QTest::newRow("just beyond the largest double")
        << QByteArray(R"({"a":1.7976931348623159e308})") << false;
    QTest::newRow("integer of 310 digits")
        << QByteArray("{\"a\":1" + QByteArray(309, '0') + "}") << false;
    QTest::newRow("integer of 309 nines")
        << QByteArray("{\"a\":" + QByteArray(309, '9') + "}") << false;
    QTest::newRow("fraction with 309 integer digits")
        << QByteArray("{\"a\":" + QByteArray(309, '9') + ".5}") << false;
    QTest::newRow("fraction of 326 characters, rounded to zero")
        << QByteArray("{\"a\":0." + QByteArray(323, '0') + "1}") << false;
    QTest::newRow("nonzero rounded to zero") << QByteArray(R"({"a":[1e-400]})") << false;
    // Written out in full, past what a fraction can hold without rounding.
    QTest::newRow("fraction of 400 digits rounded to zero")
        << QByteArray("{\"a\":0." + QByteArray(398, '0') + "1}") << false;
    QTest::newRow("below half the smallest double") << QByteArray(R"({"a":2e-324})") << false;
    QTest::newRow("literal prefix") << QByteArray(R"({"a":tru})") << false;
    QTest::newRow("literal suffix") << QByteArray(R"({"a":nulls})") << false;
    QTest::newRow("literal in capitals") << QByteArray(R"({"a":True})") << false;
    QTest::newRow("short unicode escape") << QByteArray(R"({"a":"\u00"})") << false;
    QTest::newRow("unicode escape, no hex digit") << QByteArray(R"({"a":"\u00g0"})") << false;
    QTest::newRow("backslash before a UTF-8 sequence")
        << QByteArray("{\"a\":\"\\\xC3\xA9\"}") << false;
    QTest::newRow("unterminated string") << QByteArray(R"({"a":"x})") << false;
    QTest::newRow("backslash before the end") << QByteArray("{\"a\":\"\\") << false;
    QTest::newRow("stray continuation byte") << QByteArray("{\"a\":\"\x80\"}") << false;
    QTest::newRow("overlong slash") << QByteArray("{\"a\":\"\xC0\xAF\"}") << false;
    QTest::newRow("overlong three bytes") << QByteArray("{\"a\":\"\xE0\x80\xAF\"}") << false;
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\":\"\xED\xA0\x80\"}") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("{\"a\":\"\xF4\x90\x80\x80\"}") << false;
    QTest::newRow("truncated character") << QByteArray("{\"a\":\"\xE5\xA4\"}") << false;
    QTest::newRow("byte FF") << QByteArray("{\"a\":\"\xFF\"}") << false;
    QTest::newRow("invalid UTF-8 in a name") << QByteArray("{\"\xC3\":1}") << false;
    QTest::newRow("NUL after") << bytes("{}\0") << false;
    QTest::newRow("NUL between members") << bytes("{\"a\":1,\0\"b\":2}") << false;
}

void TestJsonText::accepts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    JsonText::Object object;
    QCOMPARE(JsonText::scanObject(text, &object), valid);
    // Each verdict is Qt's own.
    QCOMPARE(qtReadsObject(text), valid);
}

void TestJsonText::numbersAsQtReadsThem()
{
    // Every text of up to six characters that Qt's parser could take for
    // the start of a number, as a member's value: its lexer is greedy and
    // its conversions decide the rest, with their own view of ".5" or "1e".
    const QByteArray alphabet("-+.019eE");
    int checked = 0;
    QByteArray number;
    std::vector<int> digits;
    for (int length = 0; length <= 6; ++length) {
        digits.assign(size_t(length), 0);
        for (;;) {
            number.resize(length);
            for (int i = 0; i < length; ++i)
                number[i] = alphabet.at(digits[size_t(i)]);
            const QByteArray text = "{\"a\":" + number + '}';
            JsonText::Object object;
            const bool scanned = JsonText::scanObject(text, &object);
            if (scanned != qtReadsObject(text))
                QFAIL(qPrintable(QStringLiteral("%1: the scanner says %2")
                                     .arg(QString::fromLatin1(number), scanned ? "yes" : "no")));
            ++checked;
            int i = 0;
            while (i < length && ++digits[size_t(i)] == alphabet.size())
                digits[size_t(i++)] = 0;
            if (i == length)
                break;
        }
    }
    QCOMPARE(checked, (1 - 8 * 8 * 8 * 8 * 8 * 8 * 8) / (1 - 8));
}

void TestJsonText::stringsAsQtReadsThem()
{
    // Every byte in a name, raw and after a backslash, alone or before a
    // character or a continuation byte: Qt's verdict, and its decoding of
    // what it takes.
    for (int byte = 0; byte < 256; ++byte) {
        for (const bool escaped : { false, true }) {
            for (const QByteArray &after : { QByteArray(), QByteArray("A"), QByteArray("\xA9") }) {
                const QByteArray text = "{\"" + QByteArray(escaped ? "\\" : "")
                    + QByteArray(1, char(byte)) + after + "\":1}";
                const QString row = QStringLiteral("byte %1%2, then %3")
                                        .arg(byte, 2, 16, QLatin1Char('0'))
                                        .arg(escaped ? " escaped" : "")
                                        .arg(QString::fromLatin1(after.toHex()));
                JsonText::Object object;
                QJsonObject qt;
                const bool scanned = JsonText::scanObject(text, &object);
                QVERIFY2(scanned == qtReadsObject(text, &qt), qPrintable(row));
                if (scanned)
                    QVERIFY2(object.members.first().name == qt.keys().first(), qPrintable(row));
            }
        }
    }
}

void TestJsonText::members_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values"); // each member's value span

    QTest::newRow("none") << QByteArray(" { } ") << QStringList() << QStringList();
    QTest::newRow("spaced") << QByteArray("{ \"a\" :\t1 ,\n\"b\":  [ 2 , {\"c\":3} ]  }")
                            << QStringList { "a", "b" }
                            << QStringList { "1", R"([ 2 , {"c":3} ])" };
    QTest::newRow("duplicates kept in order")
        << QByteArray(R"({"k":1,"k":2})") << QStringList { "k", "k" } << QStringList { "1", "2" };
    QTest::newRow("escaped names decoded")
        << QByteArray(R"({"nim\u0062et":true,"a\"b":"}","\u00e9\n":null})")
        << QStringList { "nimbet", "a\"b", QString(QChar(0xE9)) + "\n" }
        << QStringList { "true", R"("}")", "null" };
    QTest::newRow("surrogate pair name")
        << QByteArray(R"({"\ud83d\ude00":0})")
        << QStringList { QString::fromUtf8("\xF0\x9F\x98\x80") } << QStringList { "0" };
    QTest::newRow("UTF-8 name") << QByteArray("{\"\xE5\xA4\x84\\t\":-0}")
                                << QStringList { QString::fromUtf8("\xE5\xA4\x84\t") }
                                << QStringList { "-0" };
    QTest::newRow("big numbers verbatim")
        << QByteArray(R"({"a":18446744073709551615,"b":-9223372036854775809,"c":1e-320})")
        << QStringList { "a", "b", "c" }
        << QStringList { "18446744073709551615", "-9223372036854775809", "1e-320" };
    QTest::newRow("Qt's own syntax verbatim")
        << QByteArray("{\"a\":.5,\"b\\q\":\"\\q\t\",\"c\":[1.]}") << QStringList { "a", "bq", "c" }
        << QStringList { ".5", "\"\\q\t\"", "[1.]" };
    QTest::newRow("raw and escaped tab in a name")
        << QByteArray("{\"\t\\\t\":1}") << QStringList { "\t\t" } << QStringList { "1" };
    // Qt 5 makes the byte a char, then an unsigned int, which sign-extends
    // it into two surrogates; Qt 6 takes it for U+00C3.
    QTest::newRow("escaped byte above 0x7F in a name")
        << QByteArray("{\"\\\xC3\":1}")
        << QStringList { qt5or6(QString::fromUtf16(u"\xD7BF\xDFC3"), QString(QChar(0xC3))) }
        << QStringList { "1" };
}

void TestJsonText::members()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    JsonText::Object object;
    QVERIFY(JsonText::scanObject(text, &object));
    // The offset counts from the start of the text, leading space included: for " { } " it is 1.
    QCOMPARE(text.at(object.open), '{');
    // The sizes are compared before the loop because QCOMPARE leaves the function on failure,
    // which keeps members.at(i) within range.
    QCOMPARE(object.members.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const JsonText::Member &m = object.members.at(i);
        QCOMPARE(m.name, names.at(i));
        // The name's offset points at its opening quote in the raw text, although the name itself
        // is stored decoded.
        QCOMPARE(text.at(m.nameBegin), '"');
        // The end offset is one past the value's last byte, so the difference is the length.
        QCOMPARE(QString::fromUtf8(text.mid(m.valueBegin, m.valueEnd - m.valueBegin)),
                 values.at(i));
    }
}

void TestJsonText::deepNesting()
{
    // Qt's parser reads 1024 levels, the outer object counted, empty
    // containers too.
    const auto nested = [](int arrays, const QByteArray &inner) {
        return "{\"a\":" + QByteArray(arrays, '[') + inner + QByteArray(arrays, ']') + "}";
    };
    JsonText::Object object;
    const QByteArray deepest = nested(1023, QByteArray());
    QVERIFY(JsonText::scanObject(deepest, &object));
    QVERIFY(qtReadsObject(deepest));
    QCOMPARE(object.members.size(), 1);
    QCOMPARE(object.members.first().valueEnd, deepest.size() - 1);
    QVERIFY(!JsonText::scanObject(deepest.left(deepest.size() - 2) + "}}", &object));
    for (const QByteArray &tooDeep :
         { nested(1024, QByteArray()), nested(1023, "{}"), nested(1022, R"([{"b":{}}])") }) {
        QVERIFY(!JsonText::scanObject(tooDeep, &object));
        QVERIFY(!qtReadsObject(tooDeep));
    }
    QVERIFY(JsonText::scanObject(nested(1022, "{}"), &object));

    // Far deeper than any stack would take by recursion: refused, and so
    // left alone by the copy of what Qt keeps.
    const QByteArray far = nested(1000000, QByteArray());
    QVERIFY(!JsonText::scanObject(far, &object));
    QCOMPARE(JsonText::withoutDroppedValues(far), far);
}

void TestJsonText::readMember_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected"); // the member's index, or -1

    const QString own = QStringLiteral("nimbet");
    QTest::newRow("absent") << QByteArray(R"({"a":1})") << own << -1;
    QTest::newRow("once") << QByteArray(R"({"a":1,"nimbet":2})") << own << 1;
    QTest::newRow("escaped") << QByteArray(R"({"nim\u0062et":1})") << own << 0;
    QTest::newRow("repeated: the last of a small object")
        << QByteArray(R"({"nimbet":1,"a":2,"nimbet":3})") << own << 2;
    QTest::newRow("repeated, spelled two ways")
        << QByteArray(R"({"nimbet":1,"nim\u0062et":2})") << own << 1;
    // A byte order mark is a character of the name like any other, though
    // Qt lists a name spelled without an escape without it.
    QTest::newRow("byte order mark in front of a name")
        << QByteArray("{\"\xEF\xBB\xBFnimbet\":1}") << own << -1;
    QTest::newRow("byte order mark after an escape")
        << QByteArray("{\"\\u0041\xEF\xBB\xBF\":1}") << QString("A") + QChar(0xFEFF) << 0;
    // Qt sorts an object's names and keeps the last of each run of one name,
    // but Qt 5's sort is not stable beyond 16 members.
    QTest::newRow("repeated among 17: the first in Qt 5, the last in Qt 6")
        << manyMembers(R"("nimbet":0,"nimbet":1)", 15) << own << qt5or6(0, 1);
    QTest::newRow("repeated among 17, apart")
        << manyMembers(R"("nimbet":0,"a":1,"nimbet":2)", 14) << own << qt5or6(0, 2);
    // Qt compares a name spelled with an escape, which it keeps as UTF-16,
    // with one spelled without as code points; Qt 5 takes a lone surrogate
    // for U+FFFD there, Qt 6 for a character of its own.
    const QByteArray surrogate("{\"\\ud800\":1,\"\xEF\xBF\xBD\":2}");
    QTest::newRow("a lone surrogate, U+FFFD to Qt 5")
        << surrogate << QString(QChar(0xD800)) << qt5or6(1, 0);
    QTest::newRow("U+FFFD beside a lone surrogate") << surrogate << QString(QChar(0xFFFD)) << 1;
    // Qt 5's sort takes two names in UTF-8 for one when they match up to a
    // NUL in both and are as long: it keeps the last, and finds it only by
    // its own name. Qt 6 tells them apart.
    QTest::newRow("raw NUL: the last of two names Qt 5 takes for one")
        << bytes("{\"a\0b\":1,\"a\0c\":2}") << QString::fromLatin1("a\0c", 3) << 1;
    QTest::newRow("raw NUL: the other one, found by Qt 6 alone")
        << bytes("{\"a\0b\":1,\"a\0c\":2}") << QString::fromLatin1("a\0b", 3) << qt5or6(-1, 0);
    // Names past the surrogates, some in UTF-8 and some in UTF-16, leave
    // Qt's sort inconsistent: it does not find a name it holds, or keeps a
    // name twice. Each Qt fails on other texts.
    QTest::newRow("a name Qt 5 holds but does not find")
        << QByteArray("{\"\\ud800\":1,\"\xEF\xBF\xBD\":2,\"\\uFFFD\":3,\"\xF0\x9F\x98\x80\":4,"
                      "\"\\uD83D\\uDE00\":5,\"\xEE\x80\x80\":6}")
        << QString(QChar(0xE000)) << qt5or6(-1, 5);
    QTest::newRow("a name Qt 6 holds but does not find")
        << QByteArray("{\"\\ue000\":1,\"\xF0\x9F\x98\x80\":2,\"\\ud83d\\ude00\":3}")
        << QString(QChar(0xE000)) << qt5or6(0, -1);
    QTest::newRow("a name Qt keeps twice")
        << QByteArray("{\"\\ue000\":1,\"\\ud83d\\ude00\":2,\"\xF0\x9F\x98\x80\":3}")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << 1;
}

void TestJsonText::readMember()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(int, expected);
    JsonText::Object object;
    QVERIFY(JsonText::scanObject(text, &object));
    QJsonObject qt;
    QVERIFY(qtReadsObject(text, &qt));
    const int read = JsonText::readMember(text, object.members, name);
    QCOMPARE(read, expected);
    // Every member holds a value of its own: Qt's value is the one read.
    if (read < 0)
        QVERIFY(qt.value(name).isUndefined());
    else
        QCOMPARE(qtValue(text, object.members.at(read)), qt.value(name));
}

void TestJsonText::keptMembers_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("none") << QByteArray("{}");
    QTest::newRow("one") << QByteArray(R"({"a":[1]})");
    QTest::newRow("sorted by Qt") << QByteArray(R"({"b":1,"a":2,"\u00e9":3,"A":4,"":5})");
    QTest::newRow("repeated") << QByteArray(R"({"k":1,"j":{"k":2},"k":[3],"k":4})");
    QTest::newRow("repeated among 17") << manyMembers(R"("k":[0],"k":{"a":1})", 15);
    QTest::newRow("repeated among 40, apart")
        << manyMembers(R"("p07":"a","p00":"b","p38":"c","p07":"d")", 40);
    QTest::newRow("names past the surrogates")
        << QByteArray("{\"\\ud800\":1,\"\xEF\xBF\xBD\":2,\"\\uFFFD\":3,\"\xF0\x9F\x98\x80\":4,"
                      "\"\\uD83D\\uDE00\":5,\"\xEE\x80\x80\":6}");
    QTest::newRow("a name kept twice")
        << QByteArray("{\"\\ue000\":1,\"\\ud83d\\ude00\":2,\"\xF0\x9F\x98\x80\":3}");
    QTest::newRow("a name kept but not found")
        << QByteArray("{\"\\ue000\":1,\"\xF0\x9F\x98\x80\":2,\"\\ud83d\\ude00\":3}");
    QTest::newRow("a lone surrogate and U+FFFD")
        << QByteArray("{\"\\ud800\":[1],\"\xEF\xBF\xBD\":{\"a\":2}}");
    QTest::newRow("raw NUL") << bytes("{\"a\0b\":1,\"a\0c\":2,\"a\":3,\"a\0\":4}");
}

void TestJsonText::keptMembers()
{
    // The members kept are Qt's names in Qt's order, and hold its values.
    QFETCH(QByteArray, text);
    JsonText::Object object;
    QVERIFY(JsonText::scanObject(text, &object));
    QJsonObject qt;
    QVERIFY(qtReadsObject(text, &qt));
    const QVector<int> kept = JsonText::keptMembers(text, object.members);
    QCOMPARE(kept.size(), qt.size());
    int i = 0;
    for (auto it = qt.constBegin(); it != qt.constEnd(); ++it, ++i) {
        const JsonText::Member &m = object.members.at(kept.at(i));
        QCOMPARE(m.name, it.key());
        QCOMPARE(qtValue(text, m), it.value());
    }
}

void TestJsonText::withMember_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("value"); // null: remove the member
    QTest::addColumn<QByteArray>("expected");

    const QByteArray own = R"({"x":1})";
    const QByteArray remove;
    QTest::newRow("into empty") << QByteArray("{}") << own << QByteArray(R"({"nimbet":{"x":1}})");
    QTest::newRow("into spaced empty")
        << QByteArray(" { \n} ") << own << QByteArray(" {\"nimbet\":{\"x\":1} \n} ");
    QTest::newRow("appended after others")
        << QByteArray(R"({"a" : -0 , "b":1e+20 })") << own
        << QByteArray(R"({"a" : -0 , "b":1e+20,"nimbet":{"x":1} })");
    QTest::newRow("replaced in place") << QByteArray(R"({"a":1, "nimbet" : {"y":2} ,"b":2})") << own
                                       << QByteArray(R"({"a":1, "nimbet" : {"x":1} ,"b":2})");
    QTest::newRow("escaped own name kept")
        << QByteArray(R"({"nim\u0062et":5})") << own << QByteArray(R"({"nim\u0062et":{"x":1}})");
    QTest::newRow("last duplicate replaced, earlier dropped")
        << QByteArray(R"({"nimbet":1, "a":2, "nimbet":3 ,"b":4})") << own
        << QByteArray(R"({"a":2, "nimbet":{"x":1} ,"b":4})");
    QTest::newRow("repeated among 17: the one Qt reads replaced")
        << manyMembers(R"("nimbet":{"a":0},"nimbet":{"b":1})", 15) << own
        << manyMembers(R"("nimbet":{"x":1})", 15);
    QTest::newRow("others' duplicates kept")
        << QByteArray(R"({"k":1,"k":2})") << own << QByteArray(R"({"k":1,"k":2,"nimbet":{"x":1}})");
    QTest::newRow("removed from the middle") << QByteArray(R"({"a":1 , "nimbet":{} , "b":2})")
                                             << remove << QByteArray(R"({"a":1 , "b":2})");
    QTest::newRow("removed first")
        << QByteArray(R"({ "nimbet":{}, "b":2 })") << remove << QByteArray(R"({ "b":2 })");
    QTest::newRow("removed last") << QByteArray(R"({"a":1,"nimbet":{}})") << remove
                                  << QByteArray(R"({"a":1})");
    QTest::newRow("removed only") << QByteArray(R"( { "nimbet" : 1 } )") << remove
                                  << QByteArray(" {  } ");
    QTest::newRow("all duplicates removed")
        << QByteArray(R"({"nimbet":1,"nimbet":2})") << remove << QByteArray("{}");
    QTest::newRow("remove absent changes nothing")
        << QByteArray(R"({ "a" : 1 })") << remove << QByteArray(R"({ "a" : 1 })");
    QTest::newRow("remove from empty") << QByteArray("{ }") << remove << QByteArray("{ }");
}

void TestJsonText::withMember()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    JsonText::Object object;
    QVERIFY(JsonText::scanObject(text, &object));
    const QByteArray out = JsonText::withMember(text, object, QStringLiteral("nimbet"), value);
    QCOMPARE(out, expected);
    JsonText::Object again;
    QVERIFY(JsonText::scanObject(out, &again));
    // What was written is what Qt reads.
    QJsonObject qt;
    QVERIFY(qtReadsObject(out, &qt));
    if (value.isNull())
        QVERIFY(!qt.contains(QStringLiteral("nimbet")));
    else
        QCOMPARE(qt.value(QStringLiteral("nimbet")), QJsonDocument::fromJson(value).object());
}

void TestJsonText::withoutDroppedValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    const auto same
        = [](const char *text) { return std::make_pair(QByteArray(text), QByteArray(text)); };
    const auto row = [](const char *name, const std::pair<QByteArray, QByteArray> &texts) {
        QTest::newRow(name) << texts.first << texts.second;
    };
    row("none", same(R"({"a":1,"b":{"a":2,"c":[{"a":3},{"a":4}]}})"));
    row("top level", { R"({"a":1,"b":2,"a":3})", R"({"a":0,"b":2,"a":3})" });
    row("nested object", { R"({"a":{"x":{},"y":0,"x":[]}})", R"({"a":{"x":0,"y":0,"x":[]}})" });
    row("inside an array", { R"([1,{"k":[1],"k":1}])", R"([1,{"k":0,"k":1}])" });
    row("same name once escaped", { R"({"ab":[1],"a\u0062":2})", R"({"ab":0,"a\u0062":2})" });
    row("after a closed sibling", same(R"({"o":{"k":1},"p":{"q":{"k":2},"k":3}})"));
    row("dropped value holding dropped values",
        { R"({"a":{"k":[1],"k":{}}, "a" : 2})", R"({"a":0, "a" : 2})" });
    row("kept value holding dropped values",
        { R"({"a":1,"a":{"k":[1],"k":{}}})", R"({"a":0,"a":{"k":0,"k":{}}})" });
    row("Qt's own syntax kept", { "{\"s\":\"\\q\t\",\"s\":[.5,1.]}", "{\"s\":0,\"s\":[.5,1.]}" });
    QTest::newRow("repeated among 17: all but the one Qt keeps")
        << manyMembers(R"("k":{"a":[1]},"k":{"b":[2]})", 15)
        << qt5or6(manyMembers(R"("k":{"a":[1]},"k":0)", 15),
                  manyMembers(R"("k":0,"k":{"b":[2]})", 15));
    // Names Qt 5 alone takes for one: without the copy it would drop and leak
    // the object on every read of Nimbet's member.
    const QByteArray nul = bytes("{\"a\0b\":{\"x\":[1]},\"a\0c\":1}");
    QTest::newRow("raw NUL") << nul << qt5or6(bytes("{\"a\0b\":0,\"a\0c\":1}"), nul);
    const QByteArray nulInside = bytes("{\"nimbet\":{\"k\0x\":{\"a\":1},\"k\0y\":2}}");
    QTest::newRow("raw NUL inside the plug-in's member")
        << nulInside << qt5or6(bytes("{\"nimbet\":{\"k\0x\":0,\"k\0y\":2}}"), nulInside);
    const QByteArray surrogate("{\"\\ud800\":[1],\"\xEF\xBF\xBD\":2}");
    QTest::newRow("a lone surrogate and U+FFFD")
        << surrogate << qt5or6(QByteArray("{\"\\ud800\":0,\"\xEF\xBF\xBD\":2}"), surrogate);
    row("document after a byte order mark",
        { "\xEF\xBB\xBF {\"\":{\"\":4},\"\":6}", "\xEF\xBB\xBF {\"\":0,\"\":6}" });
    row("not what Qt reads", same(R"({"a":[1],"a":)"));
    row("scalar", same("12"));
}

void TestJsonText::withoutDroppedValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    const QByteArray out = JsonText::withoutDroppedValues(text);
    QCOMPARE(out, expected);
    QJsonDocument qt;
    {
        QtMayLeak leaks;
        qt = QJsonDocument::fromJson(text);
    }
    if (qt.isNull())
        return;
    // Qt reads the copy as it reads the text; the copy leaks nothing, which
    // a sanitizer build checks.
    QCOMPARE(QJsonDocument::fromJson(out), qt);
}

void TestJsonText::quoted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << "nimbet" << QByteArray(R"("nimbet")");
    QTest::newRow("quote and backslash") << "a\"b\\c" << QByteArray(R"("a\"b\\c")");
    QTest::newRow("control") << QString("a\nb") + QChar(0x1F) << QByteArray(R"("a\u000ab\u001f")");
    QTest::newRow("non-ASCII") << QString(QChar(0x25B4)) << QByteArray("\"\xE2\x96\xB4\"");
}

void TestJsonText::quoted()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    const QByteArray text = JsonText::quoted(name);
    QCOMPARE(text, expected);
    // It reads back as the same name.
    JsonText::Object object;
    // The quoted text is put in as a member name, so quoting and the scanner's decoding have to be
    // exact inverses.
    QVERIFY(JsonText::scanObject("{" + text + ":0}", &object));
    QCOMPARE(object.members.first().name, name);
}

QTEST_GUILESS_MAIN(TestJsonText)
#include "tst_jsontext.moc"
