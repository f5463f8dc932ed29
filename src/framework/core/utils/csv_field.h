#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace framework {

// Which fields are put in quotes. WhenNeeded, the rule of every CSV file the system writes
// (RFC 4180, "," between fields), quotes a text holding a comma, a double quote, a line feed or
// a carriage return; Always quotes every field, the empty one included, for files whose format
// asks for it.
enum class CsvQuoting { WhenNeeded, Always };

// One CSV field: a text `quoting` puts in quotes is put in double quotes with its own quotes
// doubled; any other text is written as it is. Pure.
QString csvQuoted(const QString& text, CsvQuoting quoting = CsvQuoting::WhenNeeded);
// The same field of UTF-8 text, appended to `out` (the four characters are single bytes there).
void appendCsvQuoted(QByteArray& out, QByteArrayView utf8,
                     CsvQuoting quoting = CsvQuoting::WhenNeeded);

}  // namespace framework
