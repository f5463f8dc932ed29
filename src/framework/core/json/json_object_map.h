#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace framework {

// The object type of Json: keys in insertion order in one vector. Small objects, the most
// common, are searched linearly, so building one costs a single allocation and no hashing; past
// kIndexedAbove keys a hash index of positions is built, so building and reading an object of N
// keys stays O(N) rather than the O(N²) of a scanned vector. Erasing a key keeps the order of the
// others (and costs O(N)). The template parameters are those nlohmann's basic_json passes to its
// ObjectType (a comparator and an allocator, both unused here).
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap {
    using Entry = std::pair<Key, T>;
    using Entries = std::vector<Entry>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = Entry;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Entry&;
    using const_reference = const Entry&;
    using key_compare = std::equal_to<>;
    // Keys must not be changed through these.
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    // Objects of at most this many keys have no index.
    static constexpr size_type kIndexedAbove = 8;

    JsonObjectMap() = default;
    JsonObjectMap(const JsonObjectMap& other)
        : _entries(other._entries),
          _index(other._index ? std::make_unique<Index>(*other._index) : nullptr) {}
    JsonObjectMap(JsonObjectMap&&) noexcept = default;
    JsonObjectMap& operator=(const JsonObjectMap& other) {
        if (this != &other) JsonObjectMap(other).swap(*this);
        return *this;
    }
    JsonObjectMap& operator=(JsonObjectMap&&) noexcept = default;
    ~JsonObjectMap() = default;

    template <class It>
    JsonObjectMap(It first, It last) {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>) {
            reserve(static_cast<size_type>(std::distance(first, last)));
        }
        insert(first, last);
    }
    JsonObjectMap(std::initializer_list<value_type> init)
        : JsonObjectMap(init.begin(), init.end()) {}

    iterator begin() noexcept { return _entries.begin(); }
    iterator end() noexcept { return _entries.end(); }
    const_iterator begin() const noexcept { return _entries.cbegin(); }
    const_iterator end() const noexcept { return _entries.cend(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return _entries.empty(); }
    size_type size() const noexcept { return _entries.size(); }
    size_type max_size() const noexcept {
        return std::min<size_type>(_entries.max_size(), std::uint32_t(-1) - 1);
    }
    void clear() noexcept {
        _entries.clear();
        _index.reset();
    }
    void reserve(size_type count) {
        _entries.reserve(count);
        if (count > kIndexedAbove) indexFor(count);
    }
    void swap(JsonObjectMap& other) noexcept {
        _entries.swap(other._entries);
        _index.swap(other._index);
    }

    // Adds the key with a value built from args, or finds it and leaves its value as it is.
    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        const std::size_t hash = _index ? hashOf(key) : 0;
        if (const size_type at = positionOf(key, hash); at != npos) {
            return {begin() + difference_type(at), false};
        }
        // Room first and the entry's slot last, so that a throw leaves the index whole.
        if (_index) _index->makeRoom(_entries.size() + 1, _entries);
        if constexpr (std::is_same_v<std::remove_cvref_t<K>, Key>) {
            _entries.emplace_back(std::piecewise_construct,
                                  std::forward_as_tuple(std::forward<K>(key)),
                                  std::forward_as_tuple(std::forward<Args>(args)...));
        } else {
            _entries.emplace_back(std::piecewise_construct,
                                  std::forward_as_tuple(Key(std::forward<K>(key))),
                                  std::forward_as_tuple(std::forward<Args>(args)...));
        }
        if (_index) {
            _index->place(hash, _entries.size() - 1);
        } else if (_entries.size() > kIndexedAbove) {
            indexFor(_entries.capacity());
        }
        return {end() - 1, true};
    }
    std::pair<iterator, bool> insert(const value_type& entry) {
        return emplace(entry.first, entry.second);
    }
    std::pair<iterator, bool> insert(value_type&& entry) {
        return emplace(std::move(entry.first), std::move(entry.second));
    }
    // A key already present keeps its value, as each insert does.
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    template <class K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key)).first->second;
    }
    template <class K>
    const T& operator[](const K& key) const {
        return at(key);
    }
    template <class K>
    T& at(const K& key) {
        const size_type found = positionOf(key);
        if (found == npos) throw std::out_of_range("key not found");
        return _entries[found].second;
    }
    template <class K>
    const T& at(const K& key) const {
        const size_type found = positionOf(key);
        if (found == npos) throw std::out_of_range("key not found");
        return _entries[found].second;
    }

    template <class K>
    iterator find(const K& key) {
        const size_type found = positionOf(key);
        return found == npos ? end() : begin() + difference_type(found);
    }
    template <class K>
    const_iterator find(const K& key) const {
        const size_type found = positionOf(key);
        return found == npos ? end() : begin() + difference_type(found);
    }
    template <class K>
    size_type count(const K& key) const {
        return positionOf(key) == npos ? 0 : 1;
    }

    iterator erase(iterator pos) { return erase(const_iterator(pos)); }
    iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator first, const_iterator last) {
        const difference_type at = first - cbegin();
        _entries.erase(first, last);
        if (_index) {
            if (_entries.size() > kIndexedAbove) {
                _index->rebuild(_entries);
            } else {
                _index.reset();
            }
        }
        return begin() + at;
    }
    template <class K, class = std::enable_if_t<!std::is_convertible_v<K, const_iterator>>>
    size_type erase(const K& key) {
        const size_type found = positionOf(key);
        if (found == npos) return 0;
        erase(cbegin() + difference_type(found));
        return 1;
    }

    // Entries compare in order, as a list of pairs does.
    friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a._entries == b._entries;
    }
    friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a._entries <=> b._entries;
    }
    friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a._entries < b._entries;
    }

private:
    static constexpr size_type npos = size_type(-1);

    template <class K>
    static std::size_t hashOf(const K& key) {
        return std::hash<std::string_view>{}(std::string_view(key));
    }

    // Open addressing over a power-of-two table at most half full; each slot holds a position
    // plus one and the high half of its key's hash, so most misses compare no key.
    class Index {
    public:
        explicit Index(size_type entries) : _slots(tableSize(entries)) {}

        template <class K>
        size_type find(const K& key, std::size_t hash, const Entries& entries) const {
            const std::size_t mask = _slots.size() - 1;
            const std::uint32_t tag = tagOf(hash);
            for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
                const Slot& slot = _slots[at];
                if (slot.position == 0) return npos;
                if (slot.tag == tag &&
                    std::string_view(entries[slot.position - 1].first) == std::string_view(key)) {
                    return slot.position - 1;
                }
            }
        }
        // Grows the table, when needed, to hold `count` entries, placing those of `entries`.
        void makeRoom(size_type count, const Entries& entries) {
            if (count * 2 <= _slots.size()) return;
            std::vector<Slot> larger(tableSize(std::max(count, entries.capacity())));
            _slots.swap(larger);
            rebuild(entries);
        }
        void rebuild(const Entries& entries) noexcept {
            std::fill(_slots.begin(), _slots.end(), Slot{});
            for (size_type i = 0; i < entries.size(); ++i) place(hashOf(entries[i].first), i);
        }
        // Adds entry `position`, whose key is new; the table has room for it.
        void place(std::size_t hash, size_type position) noexcept {
            const std::size_t mask = _slots.size() - 1;
            std::size_t at = hash & mask;
            while (_slots[at].position != 0) at = (at + 1) & mask;
            _slots[at] = Slot{std::uint32_t(position + 1), tagOf(hash)};
        }

    private:
        struct Slot {
            std::uint32_t position = 0;
            std::uint32_t tag = 0;
        };
        static std::uint32_t tagOf(std::size_t hash) { return std::uint32_t(hash >> 32); }
        static size_type tableSize(size_type entries) {
            size_type size = 16;
            while (size < entries * 2) size *= 2;
            return size;
        }

        std::vector<Slot> _slots;
    };

    void indexFor(size_type entries) {
        if (_index) return;
        _index = std::make_unique<Index>(entries);
        _index->rebuild(_entries);
    }

    template <class K>
    size_type positionOf(const K& key) const {
        return positionOf(key, _index ? hashOf(key) : 0);
    }
    template <class K>
    size_type positionOf(const K& key, std::size_t hash) const {
        if (_index) return _index->find(key, hash, _entries);
        const std::string_view wanted(key);
        for (size_type i = 0; i < _entries.size(); ++i) {
            if (std::string_view(_entries[i].first) == wanted) return i;
        }
        return npos;
    }

    Entries _entries;
    std::unique_ptr<Index> _index;
};

}  // namespace framework
