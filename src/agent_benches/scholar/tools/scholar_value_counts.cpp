#include "agent_benches/scholar/tools/scholar_value_counts.h"

#include <QHashFunctions>
#include <cstring>
#include <stdexcept>

namespace agent_benches {

namespace {

constexpr std::uint64_t kIndexMask = 0xFFFF'FFFF;
constexpr std::size_t kMaxEntries = std::size_t(1) << 31;
constexpr std::size_t kFirstCapacity = 16;
constexpr std::size_t kCachedSlots = 4096;

std::uint32_t hashOf(std::uint64_t slot) { return std::uint32_t(slot >> 32); }

}  // namespace

void ScholarValueCounts::add(QByteArrayView value) {
    const auto hash =
        std::uint32_t(qHashBits(value.data(), std::size_t(value.size()), QHashSeed::globalSeed()));
    // A table this small stays in the cache: nothing to wait for.
    if (_slots.size() <= kCachedSlots) {
        count({value, hash});
        return;
    }
    __builtin_prefetch(&_slots[hash & (_slots.size() - 1)]);
    if (_heldSize == kHeldCount) {
        count(_held[_nextHeld]);
    } else {
        ++_heldSize;
    }
    _held[_nextHeld] = {value, hash};
    _nextHeld = (_nextHeld + 1) % kHeldCount;
}

qsizetype ScholarValueCounts::size() {
    countHeld();
    return qsizetype(_entries.size());
}

const std::vector<ScholarValueCounts::Entry>& ScholarValueCounts::entries() {
    countHeld();
    return _entries;
}

void ScholarValueCounts::countHeld() {
    const std::size_t oldest = _heldSize == kHeldCount ? _nextHeld : 0;
    for (std::size_t i = 0; i < _heldSize; ++i) count(_held[(oldest + i) % kHeldCount]);
    _heldSize = 0;
    _nextHeld = 0;
}

void ScholarValueCounts::count(const Held& held) {
    // At most three quarters full: with its hash in each slot a probe seldom reads a value, and a
    // smaller table misses the cache less.
    if ((_entries.size() + 1) * 4 > _slots.size() * 3) grow();
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t at = held.hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = _slots[at];
        if (slot == 0) {
            if (_entries.size() == kMaxEntries) throw std::length_error("too many distinct values");
            _entries.push_back({held.value, 1});
            _slots[at] = std::uint64_t(held.hash) << 32 | _entries.size();
            return;
        }
        if (hashOf(slot) == held.hash) {
            Entry& entry = _entries[(slot & kIndexMask) - 1];
            const std::size_t size = std::size_t(held.value.size());
            if (std::size_t(entry.value.size()) == size &&
                (size == 0 || std::memcmp(entry.value.data(), held.value.data(), size) == 0)) {
                ++entry.count;
                return;
            }
        }
    }
}

void ScholarValueCounts::grow() {
    std::vector<std::uint64_t> old(_slots.empty() ? kFirstCapacity : _slots.size() * 2, 0);
    old.swap(_slots);
    const std::size_t mask = _slots.size() - 1;
    // In the old table's order, the writes run through the new one nearly in sequence.
    for (const std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::size_t at = hashOf(slot) & mask;
        while (_slots[at] != 0) at = (at + 1) & mask;
        _slots[at] = slot;
    }
}

}  // namespace agent_benches
