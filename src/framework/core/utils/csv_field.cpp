#include "framework/core/utils/csv_field.h"

#include <algorithm>

namespace framework {

QString csvQuoted(const QString& text, CsvQuoting quoting) {
    // One pass over the text: most fields are short and need no quotes.
    const auto special = [](QChar c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; };
    const bool quoted =
        quoting == CsvQuoting::Always || std::any_of(text.cbegin(), text.cend(), special);
    if (!quoted) return text;
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

}  // namespace framework
