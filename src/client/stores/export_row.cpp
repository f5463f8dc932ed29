#include "client/stores/export_row.h"

namespace client {

void ExportRow::set(const QString& key, framework::Json value) {
    const auto it = _index.constFind(key);
    if (it != _index.constEnd()) {
        _cells[size_t(*it)].second = std::move(value);
        return;
    }
    _index.insert(key, size());
    _cells.emplace_back(key, std::move(value));
}

void ExportRow::setIfAbsent(const QString& key, const framework::Json& value) {
    if (_index.contains(key)) return;
    _index.insert(key, size());
    _cells.emplace_back(key, value);
}

const framework::Json* ExportRow::find(const QString& key) const {
    const auto it = _index.constFind(key);
    return it == _index.constEnd() ? nullptr : &_cells[size_t(*it)].second;
}

models::ExportValues ExportRow::toValues() const {
    models::ExportValues out;
    for (const auto& [key, value] : _cells) out.insert(key, value);
    return out;
}

}  // namespace client
