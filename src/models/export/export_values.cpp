#include "models/export/export_values.h"

#include <algorithm>
#include <numeric>

namespace models {

using framework::Json;

namespace {

const Json& emptyText() {
    static const Json text = "";
    return text;
}

const std::vector<qsizetype>& noSlots() {
    static const std::vector<qsizetype> none;
    return none;
}

}  // namespace

ExportKeyLayout::ExportKeyLayout(QList<ExportColumn> columns) : _columns(std::move(columns)) {
    _columnSlots.reserve(size_t(_columns.size()));
    for (const ExportColumn& column : std::as_const(_columns)) {
        auto it = _slots.constFind(column.key);
        if (it == _slots.constEnd()) {
            it = _slots.insert(column.key, qsizetype(_keys.size()));
            _keys.push_back(column.key);
        }
        _columnSlots.push_back(*it);
    }
    _slotsByKey.resize(_keys.size());
    std::iota(_slotsByKey.begin(), _slotsByKey.end(), qsizetype(0));
    std::sort(_slotsByKey.begin(), _slotsByKey.end(),
              [this](qsizetype a, qsizetype b) { return _keys[size_t(a)] < _keys[size_t(b)]; });
}

ExportValues::ExportValues(std::shared_ptr<const ExportKeyLayout> layout)
    : _layout(std::move(layout)) {
    if (!_layout) return;
    _cells.resize(size_t(_layout->slotCount()));
    _states.assign(size_t(_layout->slotCount()), State::absent);
}

ExportValues::ExportValues(std::initializer_list<std::pair<QString, Json>> cells) {
    for (const auto& [key, value] : cells) _extra.insert(key, value);
}

const Json* ExportValues::atSlot(qsizetype slot) const {
    switch (_states[size_t(slot)]) {
        case State::absent:
            return nullptr;
        case State::value:
            return &_cells[size_t(slot)];
        case State::emptyText:
            break;
    }
    return &emptyText();
}

const Json* ExportValues::find(const QString& key) const {
    if (_layout) {
        const qsizetype slot = _layout->slotOf(key);
        if (slot >= 0) return atSlot(slot);
    }
    const auto it = _extra.constFind(key);
    return it == _extra.constEnd() ? nullptr : &*it;
}

const Json* ExportValues::cellOfColumn(const QList<ExportColumn>& columns, qsizetype column) const {
    if (_layout && _layout->isLayoutOf(columns)) return atSlot(_layout->slotOfColumn(column));
    return find(columns[column].key);
}

void ExportValues::cellsBySlot(const ExportKeyLayout& layout, std::vector<const Json*>& out) const {
    out.assign(size_t(layout.slotCount()), nullptr);
    if (_layout && _layout->isLayoutOf(layout.columns())) {
        for (qsizetype slot = 0; slot < layout.slotCount(); ++slot)
            out[size_t(slot)] = atSlot(slot);
        return;
    }
    auto it = begin();
    const auto last = end();
    for (const qsizetype slot : layout.slotsByKey()) {
        const QString& key = layout.keyOf(slot);
        // Equal keys are the usual case, and an equality test is cheaper than an ordering.
        while (it != last) {
            const QString& at = it.key();
            if (at == key) {
                out[size_t(slot)] = &it.value();
                ++it;
                break;
            }
            if (key < at) break;
            ++it;
        }
        if (it == last) return;
    }
}

Json ExportValues::value(const QString& key) const {
    const Json* cell = find(key);
    return cell ? *cell : Json();
}

void ExportValues::setSlot(qsizetype slot, Json value) {
    State& state = _states[size_t(slot)];
    if (state == State::absent) ++_present;
    if (value.is_string() && value.get_ref<const std::string&>().empty()) {
        state = State::emptyText;
        _cells[size_t(slot)] = Json();
        return;
    }
    state = State::value;
    _cells[size_t(slot)] = std::move(value);
}

void ExportValues::insert(const QString& key, Json value) {
    const qsizetype slot = _layout ? _layout->slotOf(key) : -1;
    if (slot >= 0) {
        setSlot(slot, std::move(value));
    } else {
        _extra.insert(key, std::move(value));
    }
}

void ExportValues::insertIfAbsent(const QString& key, const Json& value) {
    const qsizetype slot = _layout ? _layout->slotOf(key) : -1;
    if (slot >= 0) {
        if (_states[size_t(slot)] == State::absent) setSlot(slot, value);
    } else if (!_extra.contains(key)) {
        _extra.insert(key, value);
    }
}

void ExportValues::fillAbsentWithEmptyText(const std::vector<qsizetype>& slotList) {
    for (const qsizetype slot : slotList) {
        State& state = _states[size_t(slot)];
        if (state != State::absent) continue;
        state = State::emptyText;
        ++_present;
    }
}

Json& ExportValues::materialise(qsizetype slot) {
    State& state = _states[size_t(slot)];
    if (state == State::absent) ++_present;
    if (state != State::value)
        _cells[size_t(slot)] = state == State::emptyText ? emptyText() : Json();
    state = State::value;
    return _cells[size_t(slot)];
}

Json& ExportValues::operator[](const QString& key) {
    const qsizetype slot = _layout ? _layout->slotOf(key) : -1;
    return slot >= 0 ? materialise(slot) : _extra[key];
}

ExportValues::const_iterator ExportValues::begin() const {
    const_iterator it(this, 0, _extra.constBegin());
    it.skipAbsent();
    return it;
}

ExportValues::const_iterator ExportValues::end() const {
    const size_t count = _layout ? _layout->slotsByKey().size() : 0;
    return const_iterator(this, count, _extra.constEnd());
}

ExportValues::const_iterator::const_iterator(const ExportValues* values, size_t position,
                                             QMap<QString, Json>::const_iterator extra)
    : _values(values), _position(position), _extra(extra) {}

void ExportValues::const_iterator::skipAbsent() {
    const auto& order = _values->_layout ? _values->_layout->slotsByKey() : noSlots();
    while (_position < order.size() &&
           _values->_states[size_t(order[_position])] == State::absent) {
        ++_position;
    }
}

bool ExportValues::const_iterator::onSlot() const {
    const auto& order = _values->_layout ? _values->_layout->slotsByKey() : noSlots();
    if (_position >= order.size()) return false;
    if (_extra == _values->_extra.constEnd()) return true;
    return _values->_layout->keyOf(order[_position]) < _extra.key();
}

const QString& ExportValues::const_iterator::key() const {
    if (!onSlot()) return _extra.key();
    return _values->_layout->keyOf(_values->_layout->slotsByKey()[_position]);
}

const Json& ExportValues::const_iterator::value() const {
    if (!onSlot()) return _extra.value();
    return *_values->atSlot(_values->_layout->slotsByKey()[_position]);
}

ExportValues::const_iterator& ExportValues::const_iterator::operator++() {
    if (onSlot()) {
        ++_position;
        skipAbsent();
    } else {
        ++_extra;
    }
    return *this;
}

}  // namespace models
