#include "widgets/markdown/markdown_match_cache.h"

namespace widgets {

size_t qHash(const MarkdownMatchCache::Key& key, size_t seed) {
    // The style mostly differs with its weight and slant; equal keys compare it whole.
    return qHashMulti(seed, key.set, key.depth, key.stretch, key.text, key.style.weight,
                      key.style.italic);
}

void MarkdownMatchCache::nextRound() {
    _entries.removeIf([this](const auto& kept) { return kept.value().round < _round; });
    _growths.removeIf([this](const KeptGrowth& g) { return g.kept.round < _round; });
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
    for (KeptGrowth& g : _growths) {
        if (g.key != key) continue;
        g.kept.round = _round;
        return &g.kept.entry;
    }
    return nullptr;
}

void MarkdownMatchCache::keepGrowth(GrowthKey key, Growth growth) {
    for (KeptGrowth& g : _growths) {
        if (g.key != key) continue;
        g.kept = {std::move(growth), _round};
        return;
    }
    _growths.append({std::move(key), {std::move(growth), _round}});
}

}  // namespace widgets
