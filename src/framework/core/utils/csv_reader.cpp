#include "framework/core/utils/csv_reader.h"

namespace framework {

CsvReader::CsvReader(QStringView text, QStringView lineEnd) : _text(text), _lineEnd(lineEnd) {}

QString CsvReader::lineEndOf(QStringView text) {
    return text.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QList<QStringList> CsvReader::readAll(QStringView text, QStringView lineEnd) {
    CsvReader reader(text, lineEnd);
    QList<QStringList> rows;
    while (!reader.atEnd()) rows.append(reader.readRow());
    return rows;
}

QStringList CsvReader::readRow() {
    QStringList fields;
    // Rows of a file mostly hold as many fields as the last one.
    fields.reserve(_lastFieldCount);
    if (!atEnd()) scanRow<true>(&fields);
    _lastFieldCount = fields.size();
    return fields;
}

void CsvReader::skipRow() {
    if (!atEnd()) scanRow<false>(nullptr);
}

template <bool Keep>
void CsvReader::scanRow(QStringList* fields) {
    const char16_t* const data = _text.utf16();
    const qsizetype size = _text.size();
    const char16_t rowEnd = _lineEnd.isEmpty() ? u'\n' : _lineEnd.front().unicode();
    const qsizetype lineEndSize = _lineEnd.size();
    const auto endsRowAt = [&](qsizetype at) {
        return data[at] == rowEnd && (lineEndSize <= 1 || _text.sliced(at).startsWith(_lineEnd));
    };
    QString field;
    qsizetype pos = _pos;
    while (true) {
        if (pos < size && data[pos] == u'"') {
            ++pos;
            while (true) {
                const qsizetype quote = _text.indexOf(u'"', pos);
                if (quote < 0) {
                    if constexpr (Keep) field += _text.sliced(pos);
                    pos = size;
                    break;
                }
                if constexpr (Keep) field += _text.sliced(pos, quote - pos);
                pos = quote + 1;
                if (pos < size && data[pos] == u'"') {
                    if constexpr (Keep) field += u'"';
                    ++pos;
                    continue;
                }
                break;
            }
        }
        const qsizetype start = pos;
        while (pos < size && data[pos] != u',' && !endsRowAt(pos)) ++pos;
        if constexpr (Keep) {
            if (field.isEmpty()) {
                field = _text.sliced(start, pos - start).toString();
            } else {
                field += _text.sliced(start, pos - start);
            }
            fields->append(std::move(field));
            field = QString();
        }
        if (pos < size && data[pos] == u',') {
            ++pos;
            continue;
        }
        _pos = pos < size ? pos + lineEndSize : size;
        return;
    }
}

}  // namespace framework
