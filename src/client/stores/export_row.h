#pragma once

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"
#include "models/export/wide_tables.h"

namespace client {

// One row of a wide table: cells by column key in the order they were first written, with a
// hash index by key. Writing a key again replaces its value in place.
class ExportRow {
public:
    void set(const QString& key, framework::Json value);
    // Writes `value` only when the row has no cell under `key`.
    void setIfAbsent(const QString& key, const framework::Json& value);
    bool contains(const QString& key) const { return _index.contains(key); }
    // The cell under `key`; nullptr when the row has none.
    const framework::Json* find(const QString& key) const;
    qsizetype size() const { return qsizetype(_cells.size()); }
    const std::vector<std::pair<QString, framework::Json>>& cells() const { return _cells; }
    // Every cell, keyed for the public tables.
    models::ExportValues toValues() const;

private:
    std::vector<std::pair<QString, framework::Json>> _cells;
    QHash<QString, qsizetype> _index;
};

}  // namespace client
