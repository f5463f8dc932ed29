#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "framework/theme/text_style.h"
#include "widgets/markdown/inline_span.h"
#include "widgets/markdown/markdown_pattern.h"

namespace widgets {

// The spans a generation made of its matches and of the stretches between its blocks, for the
// next generation of a text that holds them again: a streamed tail is generated once per chunk,
// and all but its last construct are as they were. Generation is pure, so the same text, taken
// by the same component list at the same depth in the same style, gives the same spans.
// An entry that a whole round of generation did not use goes when the next round starts, so the
// cache holds about one generation's entries. Beside them, the last inline generation at each
// level, which the next one continues when its text extends that one's. Bound to one theme: a new
// theme needs a new cache.
// One thread at a time.
class MarkdownMatchCache {
public:
    struct Key {
        const void* set = nullptr;  // the component list
        int depth = 0;
        bool stretch = false;  // a stretch between blocks, not a match
        QString text;
        framework::TextStyle style;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::optional<PatternId> taker;  // matches: the component that took the text, if any
        QList<InlineSpan> spans;
    };
    // The last inline generation by one component list at one depth in one style, which the
    // next generation of a text that extends it continues.
    struct GrowthKey {
        const void* set = nullptr;
        int depth = 0;
        framework::TextStyle style;
        bool operator==(const GrowthKey&) const = default;
    };
    struct MatchEnd {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype spans = 0;  // how many spans the generation held after this match
    };
    struct Growth {
        QString text;
        QList<InlineSpan> spans;
        QList<MatchEnd> matches;  // in text order
    };

    // Starts a round: what the last round did not use goes.
    void nextRound();
    void clear();
    // The entry of `key`, or null; it stays for the next round.
    const Entry* find(const Key& key);
    void insert(Key key, Entry entry);
    // The growth of `key`, or null (valid until the next call that changes the cache); it stays
    // for the next round.
    const Growth* findGrowth(const GrowthKey& key);
    void keepGrowth(GrowthKey key, Growth growth);

private:
    template <typename T>
    struct Kept {
        T entry;
        quint64 round = 0;  // the last round that used it
    };
    struct KeptGrowth {
        GrowthKey key;
        Kept<Growth> kept;
    };
    QHash<Key, Kept<Entry>> _entries;
    // A few: one per list, depth and style that grew.
    QList<KeptGrowth> _growths;
    quint64 _round = 0;
};

size_t qHash(const MarkdownMatchCache::Key& key, size_t seed = 0);

}  // namespace widgets
