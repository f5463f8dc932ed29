#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

// A map by text key that lists in first-insertion order; replacing a value keeps its place.
template <class V>
class InsertionOrderedMap {
public:
    void insert(const QString& key, V value) {
        if (!_values.contains(key)) _keys.append(key);
        _values.insert(key, std::move(value));
    }
    bool contains(const QString& key) const { return _values.contains(key); }
    const V* find(const QString& key) const {
        const auto it = _values.constFind(key);
        return it == _values.constEnd() ? nullptr : &*it;
    }
    const QList<QString>& keys() const { return _keys; }
    qsizetype size() const { return _keys.size(); }
    void clear() {
        _keys.clear();
        _values.clear();
    }
    // Visits the entries in order: visit(key, value).
    template <class Visit>
    void forEach(Visit visit) const {
        for (const QString& key : _keys) visit(key, _values.value(key));
    }
    // Equal entries in the same order.
    bool operator==(const InsertionOrderedMap&) const = default;

private:
    QList<QString> _keys;
    QHash<QString, V> _values;
};

}  // namespace velmora
