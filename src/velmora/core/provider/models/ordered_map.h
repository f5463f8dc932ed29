#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace velmora {

// A map that keeps its keys in insertion order; a value put under a key it holds replaces the
// old value in its place. Equality compares entries in order.
template <class V>
class OrderedMap {
public:
    void insert(const QString& key, V value) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            _keys.append(key);
            _values.insert(key, std::move(value));
        } else {
            *it = std::move(value);
        }
    }
    bool remove(const QString& key) {
        if (!_values.remove(key)) return false;
        _keys.removeOne(key);
        return true;
    }
    void clear() {
        _keys.clear();
        _values.clear();
    }

    bool contains(const QString& key) const { return _values.contains(key); }
    // The value under `key`, or nullptr.
    const V* find(const QString& key) const {
        auto it = _values.constFind(key);
        return it == _values.constEnd() ? nullptr : &*it;
    }
    const QList<QString>& keys() const { return _keys; }
    QList<V> values() const {
        QList<V> out;
        out.reserve(_keys.size());
        for (const QString& key : _keys) out.append(_values.value(key));
        return out;
    }
    qsizetype size() const { return _keys.size(); }
    bool isEmpty() const { return _keys.isEmpty(); }

    bool operator==(const OrderedMap& other) const {
        return _keys == other._keys && _values == other._values;
    }

private:
    QList<QString> _keys;
    QHash<QString, V> _values;
};

}  // namespace velmora
