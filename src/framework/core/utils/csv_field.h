#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace framework {

// Which characters put a CSV field in quotes. LineBreaks is RFC 4180 (a comma, a double quote, a
// line feed or a carriage return), the rule of the exports; LineFeedOnly leaves a lone carriage
// return bare, for files whose readers split rows at line feeds only.
enum class CsvQuoting { LineBreaks, LineFeedOnly };

// One CSV field: a text holding a character of `quoting` is put in double quotes with its own
// quotes doubled; any other text is written as it is. Pure.
QString csvQuoted(const QString& text, CsvQuoting quoting = CsvQuoting::LineBreaks);

// The rows of a CSV text with "," between fields and rows ended by an unquoted line feed; a line
// feed at the very end closes the last row. Cells stay text. Tolerant: a quote inside a bare
// field is kept, text after a closing quote is appended to the field, and an unclosed quote runs
// to the end. An empty text has no rows; an empty line is one empty cell. Pure.
QList<QStringList> readCsvRows(QStringView text);

}  // namespace framework
