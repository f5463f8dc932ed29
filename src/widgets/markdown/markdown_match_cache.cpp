#include "widgets/markdown/markdown_match_cache.h"

namespace widgets {

size_t qHash(const MarkdownMatchCache::Key& key, size_t seed) {
    // The style mostly differs with its weight and slant; equal keys compare it whole.
    return qHashMulti(seed, key.set, key.depth, key.stretch, key.text, key.style.weight,
                      key.style.italic);
}

size_t qHash(const MarkdownMatchCache::GrowthKey& key, size_t seed) {
    return qHashMulti(seed, key.set, key.depth, key.style.weight, key.style.italic);
}

void MarkdownMatchCache::nextRound() {
    const auto stale = [this](const auto& kept) { return kept.value().round < _round; };
    _entries.removeIf(stale);
    _growths.removeIf(stale);
    ++_round;
}

void MarkdownMatchCache::clear() {
    _entries.clear();
    _growths.clear();
}

const MarkdownMatchCache::Entry* MarkdownMatchCache::find(const Key& key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return nullptr;
    found->round = _round;
    return &found->entry;
}

void MarkdownMatchCache::insert(Key key, Entry entry) {
    _entries.insert(std::move(key), {std::move(entry), _round});
}

const MarkdownMatchCache::Growth* MarkdownMatchCache::findGrowth(const GrowthKey& key) {
    const auto found = _growths.find(key);
    if (found == _growths.end()) return nullptr;
    found->round = _round;
    return &found->entry;
}

void MarkdownMatchCache::keepGrowth(GrowthKey key, Growth growth) {
    _growths.insert(std::move(key), {std::move(growth), _round});
}

}  // namespace widgets
