#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"
#include "models/export/wide_tables.h"

namespace client {

// One row of a wide table while it is built: its cells sit in the slots of the table's column
// layout, keys outside it beside them. Writing a key again replaces its value.
class ExportRow {
public:
    // Without a layout every cell is kept by key.
    explicit ExportRow(std::shared_ptr<const models::ExportKeyLayout> layout = nullptr)
        : _values(std::move(layout)) {}

    void set(const QString& key, framework::Json value) { _values.insert(key, std::move(value)); }
    // Writes `value` only when the row has no cell under `key`.
    void setIfAbsent(const QString& key, const framework::Json& value) {
        _values.insertIfAbsent(key, value);
    }
    // An empty text in every slot of `slotList` that holds no cell yet.
    void setEmptyWhereAbsent(const std::vector<qsizetype>& slotList) {
        _values.fillAbsentWithEmptyText(slotList);
    }
    // The cell under `key`; nullptr when the row has none.
    const framework::Json* find(const QString& key) const { return _values.find(key); }
    qsizetype size() const { return _values.size(); }
    // The cells, keyed for the public tables; the row is left empty.
    models::ExportValues takeValues() { return std::exchange(_values, models::ExportValues()); }

private:
    models::ExportValues _values;
};

}  // namespace client
