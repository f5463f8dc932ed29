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

void appendCsvQuoted(QByteArray& out, QByteArrayView utf8, CsvQuoting quoting) {
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; };
    if (quoting == CsvQuoting::WhenNeeded && std::none_of(utf8.cbegin(), utf8.cend(), special)) {
        out.append(utf8);
        return;
    }
    out += '"';
    for (qsizetype start = 0;;) {
        const qsizetype quote = utf8.indexOf('"', start);
        if (quote < 0) {
            out.append(utf8.sliced(start));
            break;
        }
        out.append(utf8.sliced(start, quote + 1 - start));
        out += '"';
        start = quote + 1;
    }
    out += '"';
}

}  // namespace framework
