#include "client/data/export/export_json_writer.h"

#include <QBuffer>
#include <QIODevice>

#include "framework/core/errors.h"

namespace client {

namespace {

using framework::Json;

std::string isoLocal(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
}

// Writes the document as dump(2) would, one row at a time, into `device` in chunks of about
// 1 MiB, so neither the tree nor the whole text is ever held.
class JsonText {
public:
    explicit JsonText(QIODevice& device) : _device(device) { _out.reserve(kChunk + (1 << 16)); }

    // A value at `depth`: nested lists and maps are indented to sit there.
    void value(const Json& v, int depth) {
        // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole file.
        const std::string text = v.dump(2, ' ', false, Json::error_handler_t::replace);
        if (!v.is_structured()) {
            append(text);
            return;
        }
        const std::string indent(size_t(depth) * 2, ' ');
        size_t from = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
            append(std::string_view(text).substr(from, at + 1 - from));
            append(indent);
            from = at + 1;
        }
        append(std::string_view(text).substr(from));
    }
    // "key": at `depth`, after the separator of the member before it.
    void key(std::string_view name, int depth, bool first) {
        append(first ? "\n" : ",\n");
        append(std::string(size_t(depth) * 2, ' '));
        value(Json(std::string(name)), depth);
        append(": ");
    }
    void member(std::string_view name, const Json& v, int depth, bool first) {
        key(name, depth, first);
        value(v, depth);
    }
    // Closes a list or map of `count` entries whose opening bracket was written at `depth`.
    void close(char bracket, qsizetype count, int depth) {
        if (count > 0) {
            append("\n");
            append(std::string(size_t(depth) * 2, ' '));
        }
        _out += bracket;
    }
    void append(std::string_view text) {
        _out.append(text);
        if (_out.size() >= kChunk) flush();
    }
    void flush() {
        if (_device.write(_out.data(), qint64(_out.size())) != qint64(_out.size())) {
            throw framework::IoError(
                QStringLiteral("Cannot write the JSON file: %1").arg(_device.errorString()));
        }
        _out.clear();  // keeps its capacity for the next chunk
    }

private:
    static constexpr size_t kChunk = 1 << 20;
    QIODevice& _device;
    std::string _out;
};

void writeColumns(JsonText& out, const QList<models::ExportColumn>& columns, int depth) {
    out.append("[");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        out.append(i == 0 ? "\n" : ",\n");
        out.append(std::string(size_t(depth + 1) * 2, ' '));
        out.append("{");
        out.member("key", columns[i].key.toStdString(), depth + 2, true);
        out.member("displayName", columns[i].displayName.toStdString(), depth + 2, false);
        out.member("category", columns[i].category.toStdString(), depth + 2, false);
        out.close('}', 3, depth + 1);
    }
    out.close(']', columns.size(), depth);
}

void writeValues(JsonText& out, const models::ExportValues& values, int depth) {
    out.append("{");
    bool first = true;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        out.member(it.key().toStdString(), it.value(), depth + 1, first);
        first = false;
    }
    out.close('}', values.size(), depth);
}

// The "rows" list; `head` writes each row's leading members at the given depth.
template <class Row, class Head>
void writeRows(JsonText& out, const QList<Row>& rows, Head head) {
    out.append("[");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        out.append(i == 0 ? "\n" : ",\n");
        out.append("    {");
        head(rows[i]);
        out.key("values", 3, false);
        writeValues(out, rows[i].values, 3);
        out.close('}', 1, 2);
    }
    out.close(']', rows.size(), 1);
}

}  // namespace

void ExportJsonWriter::write(const models::SubjectTimeSeriesTable& table, QIODevice& device) {
    JsonText out(device);
    out.append("{");
    out.member("subjectId", table.subjectId, 1, true);
    out.member("subjectNickname", table.subjectNickname.toStdString(), 1, false);
    out.member("generatedAt", isoLocal(table.generatedAt), 1, false);
    out.key("columns", 1, false);
    writeColumns(out, table.columns, 1);
    out.key("rows", 1, false);
    writeRows(out, table.rows, [&out](const models::TimeSeriesRow& row) {
        out.member("timestamp", isoLocal(row.timestamp), 3, true);
    });
    out.close('}', 1, 0);
    out.flush();
}

void ExportJsonWriter::write(const models::CohortWideSnapshotTable& table, QIODevice& device) {
    JsonText out(device);
    out.append("{");
    Json ids = Json::array();
    for (const qint64 id : table.subjectIds) ids.push_back(id);
    out.member("subjectIds", ids, 1, true);
    out.member("generatedAt", isoLocal(table.generatedAt), 1, false);
    out.key("columns", 1, false);
    writeColumns(out, table.columns, 1);
    out.key("rows", 1, false);
    writeRows(out, table.rows, [&out](const models::CohortSnapshotRow& row) {
        out.member("subjectId", row.subjectId, 3, true);
        out.member("nickname", row.nickname.toStdString(), 3, false);
    });
    out.close('}', 1, 0);
    out.flush();
}

template <class Table>
QByteArray ExportJsonWriter::encodeWhole(const Table& table) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(table, buffer);
    return bytes;
}

QByteArray ExportJsonWriter::encode(const models::SubjectTimeSeriesTable& table) {
    return encodeWhole(table);
}

QByteArray ExportJsonWriter::encode(const models::CohortWideSnapshotTable& table) {
    return encodeWhole(table);
}

}  // namespace client
