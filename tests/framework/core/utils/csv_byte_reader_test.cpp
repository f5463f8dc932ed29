#include "framework/core/utils/csv_byte_reader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <vector>

#include "framework/core/utils/csv_reader.h"

namespace {

using Rows = QList<QList<QByteArray>>;

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray raw(const char (&text)[N]) {
    return QByteArray(text, qsizetype(N - 1));
}

// Every row, its views read only once the whole text has been: they must all still hold.
Rows rowsOf(const QByteArray& text) {
    framework::CsvByteReader reader(text);
    std::vector<std::vector<QByteArrayView>> views;
    std::vector<QByteArrayView> row;
    while (!reader.atEnd()) {
        reader.readRow(&row);
        views.push_back(row);
    }
    reader.readRow(&row);
    EXPECT_TRUE(row.empty()) << "a row past the end";
    Rows rows;
    for (const std::vector<QByteArrayView>& fields : views) {
        QList<QByteArray>& copied = rows.emplace_back();
        for (const QByteArrayView field : fields) copied.append(field.toByteArray());
    }
    return rows;
}

TEST(CsvByteReaderTest, ReadsRowsAsTheTextReaderDoes) {
    struct Case {
        const char* name;
        QByteArray text;
        Rows rows;
    };
    const Case cases[] = {
        {"empty text", "", {}},
        {"one field", "a", {{"a"}}},
        {"final line end adds no row", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"empty line inside is one empty field", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"trailing comma is an empty field", "a,\n,", {{"a", ""}, {"", ""}}},
        {"quoted comma stays in its cell", "\"x,y\",z", {{"x,y", "z"}}},
        {"two quotes are one", "\"say \"\"hi\"\"\",\"\"\"\"", {{"say \"hi\"", "\""}}},
        {"values as written", "007,1.50,  spaced ", {{"007", "1.50", "  spaced "}}},
        {"quoted line break stays", "\"a\nb\",c\nd", {{"a\nb", "c"}, {"d"}}},
        {"a cr stays in its value", "h\r\n\"x\"\r\ny\rz", {{"h\r"}, {"x\r"}, {"y\rz"}}},
        {"quote inside an unquoted field is kept", "ab\"c,d", {{"ab\"c", "d"}}},
        {"text after a closing quote joins the field", "\"ab\"cd,\"a\"\"\"b", {{"abcd", "a\"b"}}},
        {"an open quote runs to the end", "\"ab,c\nd", {{"ab,c\nd"}}},
        {"an open quote after a doubled one", "\"a\"\"b", {{"a\"b"}}},
        {"empty quoted field", "\"\",x", {{"", "x"}}},
        {"long fields across eight-byte words",
         "0123456789abcdef,0123456,01234567\n\"0123456789\",x",
         {{"0123456789abcdef", "0123456", "01234567"}, {"0123456789", "x"}}},
        {"UTF-8 and NUL bytes pass as they are",
         raw("\xE5\xBC\xA0,\"\xF0\x9F\x98\x80\"\n\0,b"),
         {{"\xE5\xBC\xA0", "\xF0\x9F\x98\x80"}, {QByteArray("\0", 1), "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = rowsOf(c.text);
        EXPECT_EQ(rows, c.rows);
        // The text reader with "\n" line ends is the reference.
        Rows reference;
        for (const QStringList& row :
             framework::CsvReader::readAll(QString::fromUtf8(c.text), u"\n")) {
            QList<QByteArray>& cells = reference.emplace_back();
            for (const QString& cell : row) cells.append(cell.toUtf8());
        }
        EXPECT_EQ(rows, reference);
    }
}

}  // namespace
