#include "widgets/markdown/markdown_match_cache.h"

namespace widgets {

size_t qHash(const MarkdownMatchCache::Key& key, size_t seed) {
    // The style mostly differs with its weight and slant; equal keys compare it whole.
    return qHashMulti(seed, key.set, key.depth, key.stretch, key.text, key.style.weight,
                      key.style.italic);
}

void MarkdownMatchCache::nextRound() {
    _before = std::move(_now);
    _now.clear();
}

void MarkdownMatchCache::clear() {
    _now.clear();
    _before.clear();
}

const MarkdownMatchCache::Entry* MarkdownMatchCache::find(const Key& key) {
    const auto found = _now.constFind(key);
    if (found != _now.constEnd()) return &found.value();
    const auto old = _before.find(key);
    if (old == _before.end()) return nullptr;
    const auto kept = _now.insert(key, std::move(old.value()));
    _before.erase(old);
    return &kept.value();
}

void MarkdownMatchCache::insert(Key key, Entry entry) {
    _now.insert(std::move(key), std::move(entry));
}

}  // namespace widgets
