// The hand readings of the markdown patterns give what the engine gives over any text: the same
// first match, with the same groups, from the start and from an offset, and the same answer for
// a whole match.
#include <QByteArray>
#include <QRegularExpressionMatch>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/markdown/markdown_pattern_scan.h"

namespace {

void checkSameMatch(const widgets::MarkdownPattern& pattern, const widgets::PatternScan& scan,
                    const QRegularExpressionMatch& m) {
    fuzzing::check(scan.matched == m.hasMatch(), "a hand reading matches where the engine does");
    // A table's reading gives the whole match only.
    const int groups = pattern.id == widgets::PatternId::TableMd ? 1 : widgets::PatternScan::groups;
    for (int g = 0; m.hasMatch() && g < groups; ++g) {
        const bool captured = g <= m.lastCapturedIndex() && m.hasCaptured(g);
        fuzzing::check(scan.start[g] == (captured ? m.capturedStart(g) : -1) &&
                           scan.end[g] == (captured ? m.capturedEnd(g) : -1),
                       "a hand reading's groups are the engine's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A search from an offset the input's last byte picks, on well-formed text only.
    qsizetype from = size > 0 ? qsizetype(data[size - 1]) % (text.size() + 1) : 0;
    if (from < text.size() && text[from].isLowSurrogate()) ++from;
    const bool wellFormed = text.isValidUtf16();
    // The readings that walk lines, with the lines found beforehand and without.
    const widgets::MarkdownLines lines(text);
    for (const widgets::MarkdownPattern& pattern : widgets::markdownPatterns()) {
        if (const std::optional<widgets::PatternScan> scan = widgets::scanPattern(pattern.id, text))
            checkSameMatch(pattern, *scan, pattern.exp().match(text));
        if (wellFormed) {
            const QRegularExpressionMatch m = pattern.exp().match(text, from);
            if (const std::optional<widgets::PatternScan> scan =
                    widgets::scanPatternFrom(pattern.id, text, from))
                checkSameMatch(pattern, *scan, m);
            if (const std::optional<widgets::PatternScan> scan =
                    widgets::scanPatternFrom(pattern.id, text, from, &lines))
                checkSameMatch(pattern, *scan, m);
        }
        if (const std::optional<bool> whole = widgets::scanWhole(pattern.id, text))
            fuzzing::check(*whole == pattern.whole().match(text).hasMatch(),
                           "a hand reading takes a whole match where the engine does");
    }
    return 0;
}
