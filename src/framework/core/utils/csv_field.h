#pragma once

#include <QString>

namespace framework {

// One CSV field as RFC 4180 writes it, the quoting rule of every CSV file the system writes: a
// text holding a comma, a double quote, a line feed or a carriage return is put in double quotes
// with its own quotes doubled; any other text is written as it is. Pure.
QString csvQuoted(const QString& text);

}  // namespace framework
