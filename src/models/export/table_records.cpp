#include "models/export/table_records.h"

#include <QSet>
#include <QStringView>

#include "framework/core/json/json_fields_dom.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kTableHeaderFields =
    json::fields<TableHeader>("TableHeader", json::required("label", &TableHeader::label),
                              json::required("prop", &TableHeader::prop));

constexpr auto kTableGridFields = json::fields<TableGrid>(
    "TableGrid", json::required("prop", &TableGrid::prop), json::field("value", &TableGrid::value));

constexpr auto kTableRowFields = json::fields<TableRow>(
    "TableRow", json::field("id", &TableRow::id), json::required("grids", &TableRow::grids));

const framework::Json kNoValue;

}  // namespace

TableHeader TableHeader::fromJson(const framework::Json& j) { return kTableHeaderFields.decode(j); }

framework::Json TableHeader::toJson() const { return kTableHeaderFields.encode(*this); }

TableGrid TableGrid::fromJson(const framework::Json& j) { return kTableGridFields.decode(j); }
TableGrid TableGrid::fromDom(const json::DomValue& v) { return kTableGridFields.decodeDom(v); }

framework::Json TableGrid::toJson() const { return kTableGridFields.encode(*this); }

TableRow TableRow::fromJson(const framework::Json& j) { return kTableRowFields.decode(j); }
TableRow TableRow::fromDom(const json::DomValue& v) { return kTableRowFields.decodeDom(v); }

framework::Json TableRow::toJson() const { return kTableRowFields.encode(*this); }

const framework::Json& TableRow::getValue(const QString& prop) const {
    if (!_cursor.distinct || _cursor.checkedSize != grids.size()) {
        _cursor.checkedSize = grids.size();
        QSet<QStringView> seen;
        seen.reserve(grids.size());
        for (const TableGrid& grid : grids) seen.insert(grid.prop);
        _cursor.distinct = seen.size() == grids.size();
    }
    // With distinct props the cell after the last match is the only one that can match.
    const qsizetype hint = _cursor.next;
    if (*_cursor.distinct && hint < grids.size() && grids[hint].prop == prop) {
        _cursor.next = hint + 1;
        return grids[hint].value;
    }
    for (qsizetype i = 0; i < grids.size(); ++i) {
        if (grids[i].prop == prop) {
            _cursor.next = i + 1;
            return grids[i].value;
        }
    }
    return kNoValue;
}

}  // namespace models
