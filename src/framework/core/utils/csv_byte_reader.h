#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace framework {

// Reads CSV bytes one row at a time by CsvReader's rules: "," separates fields, a '"' at a
// field's start opens a quoted field that the next lone '"' closes, "" inside it stands for one
// quote, and malformed quoting is read as leniently. Only "\n" ends a row: a "\r" before it stays
// in the last value. A line end at the very end adds no row; an empty line elsewhere is a row of
// one empty field. Any ASCII-based text will do (UTF-8: its multi-byte characters hold none of
// the three bytes). Fields are views, not copies: into the text, or, for a value that unquoting
// changed (a doubled quote, text after the closing quote), into storage the reader keeps; every
// view stays valid while both the reader and the text live. One thread at a time.
class CsvByteReader {
public:
    explicit CsvByteReader(QByteArrayView text);

    bool atEnd() const { return _pos >= _text.size(); }
    // Replaces `fields` with the next row's; at the end, leaves it empty.
    void readRow(std::vector<QByteArrayView>* fields);

private:
    QByteArrayView readQuotedField();

    QByteArrayView _text;
    qsizetype _pos = 0;
    // The values unquoting changed; each keeps its bytes where they are as the list grows.
    std::vector<QByteArray> _unquoted;
};

}  // namespace framework
