#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace framework {

// Reads CSV text one row at a time: "," separates fields, a '"' at a field's start opens a
// quoted field that the next lone '"' closes, and "" inside it stands for one quote (RFC 4180).
// Only the given line end ends a row; any other line break stays inside its value. Values are the
// text as it stands in the file. Malformed quoting is read leniently, never refused: a quote
// inside an unquoted field is kept, text after a closing quote joins its field, and a quoted
// field left open runs to the end of the text. A line end at the very end of the text adds no
// row; an empty line elsewhere is a row of one empty field. The reader views the text it is
// given, which must outlive it. Pure; any thread.
class CsvReader {
public:
    CsvReader(QStringView text, QStringView lineEnd);

    // "\r\n" when the text holds one anywhere, else "\n".
    static QString lineEndOf(QStringView text);
    // Every row of the text.
    static QList<QStringList> readAll(QStringView text, QStringView lineEnd);

    bool atEnd() const { return _pos >= _text.size(); }
    // The next row's fields; at the end, an empty list.
    QStringList readRow();
    // Passes over the next row without keeping it.
    void skipRow();

private:
    template <bool Keep>
    void scanRow(QStringList* fields);

    QStringView _text;
    QStringView _lineEnd;
    qsizetype _pos = 0;
    qsizetype _lastFieldCount = 0;
};

}  // namespace framework
