#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <vector>

namespace agent_benches {

// How often each value occurs, values told apart by their bytes and kept in the order first seen.
// An open-addressing table of views: counting copies no value, so the viewed bytes must outlive
// the counts. Values are hashed with Qt's per-process seed, as QHash does, so a file cannot be
// made to collide on purpose. add() holds the last few values back so that their lookups' memory
// reads overlap; size() and entries() count them first. Holds up to 2^31 distinct values, past
// which add() throws std::length_error. One thread at a time.
class ScholarValueCounts {
public:
    struct Entry {
        QByteArrayView value;
        qint64 count = 0;
    };

    // Counts one more of `value`.
    void add(QByteArrayView value);
    qsizetype size();
    // Every distinct value with its count, in the order first seen.
    const std::vector<Entry>& entries();

private:
    struct Held {
        QByteArrayView value;
        std::uint32_t hash = 0;
    };
    static constexpr std::size_t kHeldCount = 16;

    void count(const Held& held);
    void countHeld();
    void grow();

    std::vector<Entry> _entries;
    // 0 for free, else the value's hash above its entry's index + 1.
    std::vector<std::uint64_t> _slots;
    std::array<Held, kHeldCount> _held;
    std::size_t _heldSize = 0;
    std::size_t _nextHeld = 0;  // where the next value goes; the oldest once all are held
};

}  // namespace agent_benches
