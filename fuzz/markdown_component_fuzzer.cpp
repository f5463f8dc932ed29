// Markdown generation over any text, with the block grammar and with the inline grammar alone:
// it ends, nests no deeper than its limit, and the inline grammar shows only text taken from
// its input.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/markdown/markdown_component.h"

namespace {

using widgets::InlineSpan;
using widgets::MarkdownComponent;

int nesting(const QList<InlineSpan>& spans) {
    int deepest = 0;
    for (const InlineSpan& s : spans) deepest = std::max(deepest, 1 + nesting(s.children));
    return deepest;
}

void checkTextFromInput(const QList<InlineSpan>& spans, const QString& input) {
    for (const InlineSpan& s : spans) {
        if (s.kind == InlineSpan::Kind::Text)
            fuzzing::check(input.contains(s.text), "inline text comes from the input");
        checkTextFromInput(s.children, input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const widgets::GptMarkdownThemeData theme;
    const widgets::GptMarkdownConfig config{theme.bodyStyle};
    // Each level of nesting adds at most two entries: a block and the run around its children.
    const int limit = 2 * (MarkdownComponent::maxDepth + 2);
    fuzzing::check(nesting(MarkdownComponent::generate(theme, text, config, true)) <= limit,
                   "block nesting stays under its limit");
    const QList<InlineSpan> inlineSpans = MarkdownComponent::generate(theme, text, config, false);
    fuzzing::check(nesting(inlineSpans) <= limit, "inline nesting stays under its limit");
    checkTextFromInput(inlineSpans, text);
    return 0;
}
