#include "framework/core/utils/csv_field.h"

namespace framework {

QString csvQuoted(const QString& text, CsvQuoting quoting) {
    const bool quoted = quoting == CsvQuoting::Always || text.contains(u',') ||
                        text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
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
