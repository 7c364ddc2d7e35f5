// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The JSON text scanner: which texts it takes for one object, the member spans
// it finds, and the member splice that must leave every other byte alone.
#include "jsontext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Qt Test runs the private slots in declaration order. A slot named x_data fills a table first,
// then x runs once per row and reads the row with QFETCH, so the two names have to stay paired,
// and each fetched name and type has to match its column.
class TestJsonText : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void members_data();
    void members();
    void deepNesting();
    void withMember_data();
    void withMember();
    void repeatedNames_data();
    void repeatedNames();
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
    // The scanner checks the grammar of a number and not its range: 18446744073709551615 is
    // 2^64-1, too big for a signed 64-bit integer, and still passes.
    QTest::newRow("numbers") << QByteArray(
        R"({"a":[0,-0,1.5,-2e10,3E+2,4e-1,18446744073709551615]})")
                             << true;
    QTest::newRow("literals") << QByteArray(R"({"a":[true,false,null]})") << true;
    QTest::newRow("escapes") << QByteArray(R"({"a":"\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00"})") << true;
    // One character each of three, four and two bytes, in a name as well as in a value.
    QTest::newRow("UTF-8") << QByteArray("{\"\xE5\xA4\x84\":\"\xF0\x9F\x98\x80\xC3\xA9\"}") << true;
    QTest::newRow("lone surrogate escape") << QByteArray(R"({"a":"\ud800"})") << true;

    QTest::newRow("empty text") << QByteArray() << false;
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
    QTest::newRow("plus sign") << QByteArray(R"({"a":+1})") << false;
    QTest::newRow("bare minus") << QByteArray(R"({"a":-})") << false;
    QTest::newRow("no integer part") << QByteArray(R"({"a":.5})") << false;
    QTest::newRow("empty fraction") << QByteArray(R"({"a":1.})") << false;
    QTest::newRow("empty exponent") << QByteArray(R"({"a":1e+})") << false;
    QTest::newRow("hex") << QByteArray(R"({"a":0x1})") << false;
    QTest::newRow("literal prefix") << QByteArray(R"({"a":tru})") << false;
    QTest::newRow("literal suffix") << QByteArray(R"({"a":nulls})") << false;
    QTest::newRow("unknown escape") << QByteArray(R"({"a":"\q"})") << false;
    QTest::newRow("short unicode escape") << QByteArray(R"({"a":"\u00"})") << false;
    // The C++ escape \x01 ends at the y because y is no hex digit. A letter from a to f there
    // would be swallowed into the escape and change the byte.
    QTest::newRow("raw control character") << QByteArray("{\"a\":\"x\x01y\"}") << false;
    QTest::newRow("raw line break") << QByteArray("{\"a\":\"x\ny\"}") << false;
    QTest::newRow("unterminated string") << QByteArray(R"({"a":"x})") << false;
    QTest::newRow("stray continuation byte") << QByteArray("{\"a\":\"\x80\"}") << false;
    // C0 AF carries the bits of 0x2F, the slash, in two bytes where one is enough. The next row
    // spreads the same value over three.
    QTest::newRow("overlong slash") << QByteArray("{\"a\":\"\xC0\xAF\"}") << false;
    QTest::newRow("overlong three bytes") << QByteArray("{\"a\":\"\xE0\x80\xAF\"}") << false;
    // ED A0 80 decodes to 0xD800, the first surrogate, which UTF-8 may not encode.
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\":\"\xED\xA0\x80\"}") << false;
    // F4 90 80 80 decodes to 0x110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("{\"a\":\"\xF4\x90\x80\x80\"}") << false;
    // E5 announces two continuation bytes, but the closing quote comes after one.
    QTest::newRow("truncated character") << QByteArray("{\"a\":\"\xE5\xA4\"}") << false;
    QTest::newRow("byte FF") << QByteArray("{\"a\":\"\xFF\"}") << false;
    // The length is given because QByteArray would otherwise stop at the NUL and hold "{}", a
    // valid text.
    QTest::newRow("NUL after") << QByteArray("{}\0", 3) << false;
}

void TestJsonText::accepts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    JsonText::Object object;
    QCOMPARE(JsonText::scanObject(text, &object), valid);
    // The check runs one way. A text the scanner refuses may still be one that Qt reads, so
    // nothing is asked of Qt for the invalid rows.
    if (valid) {
        // Whatever the scanner takes, Qt's parser takes as an object too.
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
    }
}

void TestJsonText::members_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values"); // each member's value span

    QTest::newRow("none") << QByteArray(" { } ") << QStringList() << QStringList();
    // A span leaves out the white space around a value but keeps what is inside it, so the array
    // comes back with its inner spaces. The nested "c" is no member of the outer object and is not
    // listed.
    QTest::newRow("spaced") << QByteArray("{ \"a\" :\t1 ,\n\"b\":  [ 2 , {\"c\":3} ]  }")
                            << QStringList { "a", "b" }
                            << QStringList { "1", R"([ 2 , {"c":3} ])" };
    QTest::newRow("duplicates kept in order")
        << QByteArray(R"({"k":1,"k":2})") << QStringList { "k", "k" } << QStringList { "1", "2" };
    QTest::newRow("escaped names decoded")
        << QByteArray(R"({"nim\u0062et":true,"a\"b":"}","\u00e9\n":null})")
        << QStringList { "nimbet", "a\"b", QString(QChar(0xE9)) + "\n" }
        << QStringList { "true", R"("}")", "null" };
    // The two escapes form one code point, U+1F600, which a QString holds as two UTF-16 units.
    QTest::newRow("surrogate pair name")
        << QByteArray(R"({"\ud83d\ude00":0})")
        << QStringList { QString::fromUtf8("\xF0\x9F\x98\x80") } << QStringList { "0" };
    QTest::newRow("UTF-8 name") << QByteArray("{\"\xE5\xA4\x84\\t\":-0}")
                                << QStringList { QString::fromUtf8("\xE5\xA4\x84\t") }
                                << QStringList { "-0" };
    // These values fit neither a 64-bit integer nor, for 1e400, a double. They survive because a
    // span is a pair of offsets into the text and no number is converted.
    QTest::newRow("big numbers verbatim")
        << QByteArray(R"({"a":18446744073709551615,"b":-9223372036854775809,"c":1e400})")
        << QStringList { "a", "b", "c" }
        << QStringList { "18446744073709551615", "-9223372036854775809", "1e400" };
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
    // Far deeper than any stack would take by recursion.
    const int depth = 1000000;
    // The text is 5 + 1000000 + 1000000 + 1 bytes long. The value therefore ends at size - 1, the
    // offset of the closing brace.
    const QByteArray deep = "{\"a\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
    JsonText::Object object;
    QVERIFY(JsonText::scanObject(deep, &object));
    QCOMPARE(object.members.size(), 1);
    QCOMPARE(object.members.first().valueEnd, deep.size() - 1);
    // Dropping the last two bytes and adding "}}" turns the final ] into }, at the same length.
    // That bracket belongs to the outermost [, so the scanner has to remember its kind through a
    // million levels.
    QVERIFY(!JsonText::scanObject(deep.left(deep.size() - 2) + "}}", &object));
}

void TestJsonText::withMember_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("value"); // null: remove the member
    QTest::addColumn<QByteArray>("expected");

    const QByteArray own = R"({"x":1})";
    const QByteArray remove;
    QTest::newRow("into empty") << QByteArray("{}") << own << QByteArray(R"({"nimbet":{"x":1}})");
    // With no member to follow, the new one goes straight after the opening brace, and the old
    // white space ends up behind it.
    QTest::newRow("into spaced empty")
        << QByteArray(" { \n} ") << own << QByteArray(" {\"nimbet\":{\"x\":1} \n} ");
    // The insertion point is the end of the last value, before the space, and no comma is needed
    // after it. The spellings -0 and 1e+20 must survive.
    QTest::newRow("appended after others")
        << QByteArray(R"({"a" : -0 , "b":1e+20 })") << own
        << QByteArray(R"({"a" : -0 , "b":1e+20,"nimbet":{"x":1} })");
    QTest::newRow("replaced in place") << QByteArray(R"({"a":1, "nimbet" : {"y":2} ,"b":2})") << own
                                       << QByteArray(R"({"a":1, "nimbet" : {"x":1} ,"b":2})");
    // The member is matched by its decoded name, but its value span is all that gets replaced, so
    // the escaped spelling stays.
    QTest::newRow("escaped own name kept")
        << QByteArray(R"({"nim\u0062et":5})") << own << QByteArray(R"({"nim\u0062et":{"x":1}})");
    // Readers take the last duplicate, so that one receives the value where it stands. The earlier
    // one leaves with its comma and the space after it.
    QTest::newRow("last duplicate replaced, earlier dropped")
        << QByteArray(R"({"nimbet":1, "a":2, "nimbet":3 ,"b":4})") << own
        << QByteArray(R"({"a":2, "nimbet":{"x":1} ,"b":4})");
    QTest::newRow("others' duplicates kept")
        << QByteArray(R"({"k":1,"k":2})") << own << QByteArray(R"({"k":1,"k":2,"nimbet":{"x":1}})");
    // One of the two commas has to go with the member, or the rest would no longer be JSON. The
    // first member takes the comma after it, the last one the comma before it.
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
    // The spans in object are offsets into this very text, so both have to be passed together, and
    // a changed text needs a new scan.
    const QByteArray out = JsonText::withMember(text, object, QStringLiteral("nimbet"), value);
    QCOMPARE(out, expected);
    JsonText::Object again;
    QVERIFY(JsonText::scanObject(out, &again));
}

void TestJsonText::repeatedNames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("repeated");
    // Names are compared within one object. Here "a" occurs in the outer object, in "b" and in two
    // array elements, but never twice in the same one.
    QTest::newRow("none") << QByteArray(R"({"a":1,"b":{"a":2,"c":[{"a":3},{"a":4}]}})") << false;
    QTest::newRow("top level") << QByteArray(R"({"a":1,"b":2,"a":3})") << true;
    QTest::newRow("nested object") << QByteArray(R"({"a":{"x":{},"y":0,"x":[]}})") << true;
    // Unlike scanObject, this check also takes a text whose outermost value is an array.
    QTest::newRow("inside an array") << QByteArray(R"([1,{"k":1,"k":1}])") << true;
    QTest::newRow("same name once escaped") << QByteArray(R"({"ab":1,"a\u0062":2})") << true;
    // The names of "q" must be forgotten when it closes, or its "k" would clash with the "k" that
    // follows in "p".
    QTest::newRow("after a closed sibling")
        << QByteArray(R"({"o":{"k":1},"p":{"q":{"k":2},"k":3}})") << false;
    // The name has already occurred twice when the text breaks off, yet the answer is false. A
    // false result therefore does not tell that the text is JSON.
    QTest::newRow("not JSON") << QByteArray(R"({"a":1,"a":)") << false;
    QTest::newRow("scalar") << QByteArray("12") << false;
}

void TestJsonText::repeatedNames()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, repeated);
    QCOMPARE(JsonText::hasRepeatedNames(text), repeated);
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
