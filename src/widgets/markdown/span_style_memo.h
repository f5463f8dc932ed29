#pragma once

#include <QVarLengthArray>

#include "widgets/markdown/span_style.h"

namespace widgets {

// The styles that one generation derives from the styles it reads, each made once: the bold runs
// of an answer share one style, where each would make its own. For one generation on one thread.
class SpanStyleMemo {
public:
    // The style that `make()` gives from `base` by the derivation that `how` names (an address
    // of the caller's), made on the first call for the two. Each entry keeps its base, so no
    // other style takes that base's place, and address, while the memo lives.
    template <typename Make>
    SpanStyle derive(const SpanStyle& base, const void* how, Make make) {
        for (const Entry& e : _entries)
            if (e.how == how && e.base.sharesWith(base)) return e.style;
        _entries.append({base, how, make()});
        return _entries.last().style;
    }

private:
    struct Entry {
        SpanStyle base;
        const void* how = nullptr;
        SpanStyle style;
    };
    // A generation derives a few dozen at most.
    QVarLengthArray<Entry, 32> _entries;
};

}  // namespace widgets
