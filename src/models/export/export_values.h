#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"
#include "models/export/export_column.h"

namespace models {

// The cell slots of one wide table's columns: one slot per distinct key, found by key or by
// column position. Immutable once built; rows of any thread share it.
class ExportKeyLayout {
public:
    explicit ExportKeyLayout(QList<ExportColumn> columns);

    const QList<ExportColumn>& columns() const { return _columns; }
    qsizetype slotCount() const { return qsizetype(_keys.size()); }
    // The slot of `key`; -1 when no column has it.
    qsizetype slotOf(const QString& key) const { return _slots.value(key, -1); }
    qsizetype slotOfColumn(qsizetype column) const { return _columnSlots[size_t(column)]; }
    const QString& keyOf(qsizetype slot) const { return _keys[size_t(slot)]; }
    // The slots in key order.
    const std::vector<qsizetype>& slotsByKey() const { return _slotsByKey; }
    // True when `columns` is this layout's own list, not an equal copy edited since.
    bool isLayoutOf(const QList<ExportColumn>& columns) const {
        return columns.constData() == _columns.constData() && columns.size() == _columns.size();
    }

private:
    QList<ExportColumn> _columns;
    std::vector<QString> _keys;
    QHash<QString, qsizetype> _slots;
    std::vector<qsizetype> _columnSlots;
    std::vector<qsizetype> _slotsByKey;
};

// The cells of one wide-table row by column key. A row built over a layout holds its cells in a
// plain vector by slot (an empty text costs no allocation), and any key outside the layout in a
// map beside it; a row without a layout holds everything in that map. Reads and iteration are
// as a map's: keys in ascending order, each once.
class ExportValues {
public:
    ExportValues() = default;
    explicit ExportValues(std::shared_ptr<const ExportKeyLayout> layout);
    // Cells by key without a layout.
    ExportValues(std::initializer_list<std::pair<QString, framework::Json>> cells);

    class const_iterator {
    public:
        const QString& key() const;
        const framework::Json& value() const;
        const framework::Json& operator*() const { return value(); }
        const framework::Json* operator->() const { return &value(); }
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const {
            return _position == other._position && _extra == other._extra;
        }

    private:
        friend class ExportValues;
        const_iterator(const ExportValues* values, size_t position,
                       QMap<QString, framework::Json>::const_iterator extra);
        void skipAbsent();
        bool onSlot() const;

        const ExportValues* _values = nullptr;
        size_t _position = 0;  // in the layout's slots by key
        QMap<QString, framework::Json>::const_iterator _extra;
    };

    const_iterator begin() const;
    const_iterator end() const;
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    // The cell under `key`; nullptr when there is none.
    const framework::Json* find(const QString& key) const;
    // The cell of `columns[column]`: straight by slot when `columns` is this row's layout's.
    const framework::Json* cellOfColumn(const QList<ExportColumn>& columns, qsizetype column) const;
    // The cell of each of `layout`'s slots, nullptr where there is none, into `out`: straight
    // when the row is built over the same columns, else in one walk of both in key order.
    void cellsBySlot(const ExportKeyLayout& layout, std::vector<const framework::Json*>& out) const;
    // The cell under `key`, null when there is none.
    framework::Json value(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    qsizetype size() const { return _present + _extra.size(); }

    void insert(const QString& key, framework::Json value);
    // Writes `value` only when the row has no cell under `key`.
    void insertIfAbsent(const QString& key, const framework::Json& value);
    // Marks every absent slot of `slotList` as holding an empty text.
    void fillAbsentWithEmptyText(const std::vector<qsizetype>& slotList);
    framework::Json& operator[](const QString& key);

private:
    enum class State : quint8 { absent, value, emptyText };
    const framework::Json* atSlot(qsizetype slot) const;
    framework::Json& materialise(qsizetype slot);
    void setSlot(qsizetype slot, framework::Json value);

    std::shared_ptr<const ExportKeyLayout> _layout;
    std::vector<framework::Json> _cells;  // by slot
    std::vector<State> _states;           // by slot
    qsizetype _present = 0;               // slots not absent
    QMap<QString, framework::Json> _extra;
};

}  // namespace models
