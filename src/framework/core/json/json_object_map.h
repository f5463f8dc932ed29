#pragma once

#include <tsl/ordered_map.h>

#include <compare>
#include <cstddef>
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

// The object type of Json: keys in insertion order, found by hashing, so building and reading an
// object of N keys costs O(N) rather than the O(N²) of a scanned vector. Erasing a key keeps the
// order of the others (and costs O(N)). The template parameters are those nlohmann's basic_json
// passes to its ObjectType (a comparator and an allocator, both unused here).
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap {
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Entry = std::pair<Key, T>;
    using Map = tsl::ordered_map<Key, T, KeyHash, std::equal_to<>, std::allocator<Entry>,
                                 std::vector<Entry>>;

    // The map hands out its entries as const pairs; values are mutable through nlohmann's
    // iterators, so these iterators give the entry (never const itself) as a plain pair. Keys
    // must not be changed through them.
    template <bool Const>
    class Iter {
        using Base =
            std::conditional_t<Const, typename Map::const_iterator, typename Map::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const Entry&, Entry&>;
        using pointer = std::conditional_t<Const, const Entry*, Entry*>;

        Iter() = default;
        explicit Iter(Base it) : _it(it) {}
        template <bool C = Const, class = std::enable_if_t<C>>
        Iter(const Iter<false>& other) : _it(other.base()) {}

        reference operator*() const { return const_cast<reference>(*_it); }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }

        Iter& operator++() { return ++_it, *this; }
        Iter operator++(int) { return Iter(_it++); }
        Iter& operator--() { return --_it, *this; }
        Iter operator--(int) { return Iter(_it--); }
        Iter& operator+=(difference_type n) { return _it += n, *this; }
        Iter& operator-=(difference_type n) { return _it -= n, *this; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) { return a._it - b._it; }
        friend bool operator==(const Iter& a, const Iter& b) { return a._it == b._it; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a._it - b._it <=> 0; }

        const Base& base() const { return _it; }

    private:
        Base _it{};
    };

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = Entry;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Entry&;
    using const_reference = const Entry&;
    using key_compare = std::equal_to<>;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    JsonObjectMap() = default;
    template <class It>
    JsonObjectMap(It first, It last) {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>) {
            _map.reserve(static_cast<size_type>(std::distance(first, last)));
        }
        insert(first, last);
    }
    JsonObjectMap(std::initializer_list<value_type> init)
        : JsonObjectMap(init.begin(), init.end()) {}

    iterator begin() noexcept { return iterator(_map.begin()); }
    iterator end() noexcept { return iterator(_map.end()); }
    const_iterator begin() const noexcept { return const_iterator(_map.cbegin()); }
    const_iterator end() const noexcept { return const_iterator(_map.cend()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return _map.empty(); }
    size_type size() const noexcept { return _map.size(); }
    size_type max_size() const noexcept { return _map.max_size(); }
    void clear() noexcept { _map.clear(); }
    void reserve(size_type count) { _map.reserve(count); }
    void swap(JsonObjectMap& other) noexcept { _map.swap(other._map); }

    // Adds the key with a value built from args, or finds it and leaves its value as it is.
    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        if constexpr (std::is_same_v<std::remove_cvref_t<K>, Key>) {
            auto [it, added] = _map.try_emplace(std::forward<K>(key), std::forward<Args>(args)...);
            return {iterator(it), added};
        } else {
            if (auto it = _map.find(key); it != _map.end()) return {iterator(it), false};
            auto [it, added] =
                _map.try_emplace(Key(std::forward<K>(key)), std::forward<Args>(args)...);
            return {iterator(it), added};
        }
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
        auto it = _map.find(key);
        if (it == _map.end()) throw std::out_of_range("key not found");
        return it.value();
    }
    template <class K>
    const T& at(const K& key) const {
        auto it = _map.find(key);
        if (it == _map.end()) throw std::out_of_range("key not found");
        return it->second;
    }

    template <class K>
    iterator find(const K& key) {
        return iterator(_map.find(key));
    }
    template <class K>
    const_iterator find(const K& key) const {
        return const_iterator(_map.find(key));
    }
    template <class K>
    size_type count(const K& key) const {
        return _map.count(key);
    }

    iterator erase(iterator pos) { return iterator(_map.erase(pos.base())); }
    iterator erase(const_iterator pos) { return iterator(_map.erase(pos.base())); }
    iterator erase(const_iterator first, const_iterator last) {
        return iterator(_map.erase(first.base(), last.base()));
    }
    template <class K, class = std::enable_if_t<!std::is_convertible_v<K, const_iterator>>>
    size_type erase(const K& key) {
        return _map.erase(key);
    }

    // Entries compare in order, as a list of pairs does.
    friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a._map.values_container() == b._map.values_container();
    }
    friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a._map.values_container() <=> b._map.values_container();
    }
    friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a._map.values_container() < b._map.values_container();
    }

private:
    Map _map;
};

}  // namespace framework
