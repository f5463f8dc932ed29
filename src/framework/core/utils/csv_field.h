#pragma once

#include <QString>

namespace framework {

// Which characters put a CSV field in quotes. LineBreaks is RFC 4180 (a comma, a double quote, a
// line feed or a carriage return), the rule of the exports; LineFeedOnly leaves a lone carriage
// return bare, for files whose readers split rows at line feeds only; Always quotes every field,
// the empty one included.
enum class CsvQuoting { LineBreaks, LineFeedOnly, Always };

// One CSV field: a text holding a character of `quoting` is put in double quotes with its own
// quotes doubled; any other text is written as it is. Pure.
QString csvQuoted(const QString& text, CsvQuoting quoting = CsvQuoting::LineBreaks);

}  // namespace framework
