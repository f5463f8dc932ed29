// Arbitrary export tables (texts, numbers of every kind, booleans, absent cells) through the CSV
// and JSON writers: nothing throws, and the CSV reads back, field by field, as the cells' texts.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "client/data/export/export_csv_writer.h"
#include "client/data/export/export_json_writer.h"
#include "fuzz_check.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool done() const { return at >= size; }
    uint8_t byte() { return done() ? 0 : data[at++]; }
    QString text() {
        const size_t length = std::min<size_t>(byte() % 24, size - std::min(at, size));
        const QString out =
            QString::fromUtf8(reinterpret_cast<const char*>(data + at), qsizetype(length));
        at += length;
        return out;
    }
    template <class T>
    T raw() {
        T value{};
        if (size - std::min(at, size) >= sizeof value) {
            std::memcpy(&value, data + at, sizeof value);
            at += sizeof value;
        }
        return value;
    }
};

QVariant cell(Reader& in) {
    switch (in.byte() % 6) {
        case 0:
            return QVariant();
        case 1:
            return in.text();
        case 2:
            return in.raw<double>();
        case 3:
            return in.raw<qint64>();
        case 4:
            return bool(in.byte() & 1);
        default:
            return QString(QChar(u"=+-@\t\r,\"\n"[in.byte() % 9])) + in.text();
    }
}

// RFC 4180 reading of the writer's output: fields split at "," and rows at "\n" outside quotes.
QList<QStringList> readCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\n') {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const int columns = 1 + in.byte() % 5;
    models::ExcelRows rows;
    while (!in.done() && rows.size() < 64) {
        QList<QVariant> row;
        for (int c = 0; c < columns; ++c) row.append(cell(in));
        rows.append(row);
    }
    const QByteArray csv = client::ExportCsvWriter::encode(rows);
    fuzzing::check(csv.startsWith("\xEF\xBB\xBF"), "the file starts with the byte-order mark");
    const QList<QStringList> back = readCsv(QString::fromUtf8(csv.mid(3)));
    fuzzing::check(back.size() == rows.size(), "one line per row");
    for (qsizetype r = 0; r < rows.size() && r < back.size(); ++r) {
        QStringList expected;
        for (const QVariant& v : rows[r]) expected.append(client::ExportCsvWriter::cellToText(v));
        fuzzing::check(back[r] == expected, "every field reads back as its cell's text");
    }

    models::SubjectTimeSeriesTable table;
    for (int c = 0; c < columns; ++c) {
        table.columns.append({QStringLiteral("k%1").arg(c), QStringLiteral("列%1").arg(c), "base"});
    }
    for (const QList<QVariant>& row : rows) {
        models::TimeSeriesRow series;
        for (int c = 0; c < columns; ++c) {
            const QVariant& v = row[c];
            if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble())) {
                series.values[QStringLiteral("k%1").arg(c)] = v.toDouble();
            } else {
                series.values[QStringLiteral("k%1").arg(c)] = v.toString().toStdString();
            }
        }
        table.rows.append(series);
    }
    const QByteArray json = client::ExportJsonWriter::encode(table);
    fuzzing::check(!json.isEmpty() && json.front() == '{', "the document is an object");
    return 0;
}
