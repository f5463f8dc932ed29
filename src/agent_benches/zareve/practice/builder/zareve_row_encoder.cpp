#include "agent_benches/zareve/practice/builder/zareve_row_encoder.h"

#include <SQLiteCpp/Statement.h>

#include <QStringList>

#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/compact_json.h"

namespace velmora {

namespace {
constexpr std::size_t kWidestTable = 19;
}

ZareveRowEncoder::ZareveRowEncoder(const ZareveSourceRow& row) : _row(row) {
    _cells.reserve(kWidestTable);
}

ZareveRowEncoder& ZareveRowEncoder::text(const QString& value) {
    _cells.push_back({ZareveCell::Kind::text, 0, value.toStdString()});
    return *this;
}

ZareveRowEncoder& ZareveRowEncoder::asWritten(const QString& column) {
    return text(_row.value(column));
}

ZareveRowEncoder& ZareveRowEncoder::nullIfEmpty(const QString& column) {
    const QString v = _row.value(column);
    return v.isEmpty() ? null() : text(v);
}

ZareveRowEncoder& ZareveRowEncoder::integer(const QString& column) {
    const auto v = readZareveInteger(_row.value(column));
    return v ? integer(int64_t(*v)) : null();
}

ZareveRowEncoder& ZareveRowEncoder::integer(int64_t value) {
    _cells.push_back({ZareveCell::Kind::integer, value, {}});
    return *this;
}

ZareveRowEncoder& ZareveRowEncoder::canonical(const QString& column) {
    const auto parsed = parseZareveJson(_row.value(column));
    if (!parsed) return null();
    _cells.push_back(
        {ZareveCell::Kind::text, 0, compactJson(*parsed, JsonKeyOrder::SortedUtf16).toStdString()});
    return *this;
}

ZareveRowEncoder& ZareveRowEncoder::listText(const QString& column) {
    QStringList parts;
    if (const auto parsed = parseZareveJson(_row.value(column)); parsed && parsed->is_array()) {
        for (const framework::Json& e : *parsed) parts.append(framework::json::textForm(e));
    }
    return text(parts.join(u' '));
}

ZareveRowEncoder& ZareveRowEncoder::null() {
    _cells.push_back({});
    return *this;
}

ZareveRowEncoder& ZareveRowEncoder::textAndHash(const QString& column, const QString& givenHash) {
    text(_row.value(column));
    const std::string& utf8 = _cells.back().text;
    return text(givenHash.isEmpty()
                    ? zareveSectionHashOfUtf8(QByteArrayView(utf8.data(), qsizetype(utf8.size())))
                    : givenHash);
}

void insertZareveCells(SQLite::Statement& statement, const ZareveCells& cells) {
    statement.reset();
    statement.clearBindings();
    int index = 0;
    for (const ZareveCell& cell : cells) {
        ++index;
        switch (cell.kind) {
            case ZareveCell::Kind::null:
                statement.bind(index);
                break;
            case ZareveCell::Kind::integer:
                statement.bind(index, cell.integer);
                break;
            case ZareveCell::Kind::text:
                statement.bindNoCopy(index, cell.text);
                break;
        }
    }
    statement.exec();
}

}  // namespace velmora
