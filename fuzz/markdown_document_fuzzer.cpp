// A markdown text streamed in pieces gives the same spans as one generation of the whole text,
// however it is cut, and a piece said to have only grown the last run added exactly that many
// characters to the spans' text. The first byte holds how many cuts follow (up to 15) and, in its
// high bit, whether the pieces are appended or the whole text so far is set each time; each cut is
// two bytes, a position in the text taken modulo its length; the rest is the text.
#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_document.h"

namespace {

qsizetype spanText(const QList<widgets::InlineSpan>& spans) {
    qsizetype size = 0;
    for (const widgets::InlineSpan& span : spans)
        size += span.text.size() + spanText(span.children);
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t cutCount = data[0] & 0x0f;
    const bool setWhole = (data[0] & 0x80) != 0;
    const size_t header = 1 + 2 * cutCount;
    if (size < header) return 0;
    const QString text = QString::fromUtf8(QByteArray::fromRawData(
        reinterpret_cast<const char*>(data + header), qsizetype(size - header)));
    QList<qsizetype> cuts;
    for (size_t i = 0; i < cutCount && !text.isEmpty(); ++i) {
        qsizetype cut = qsizetype(data[1 + 2 * i] | (data[2 + 2 * i] << 8)) % text.size();
        // A decoded stream never splits a character's surrogate pair.
        if (cut > 0 && text[cut].isLowSurrogate()) --cut;
        cuts.append(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.append(text.size());
    const widgets::GptMarkdownThemeData theme;
    const widgets::GptMarkdownConfig config{theme.bodyStyle};
    widgets::MarkdownDocument document(theme, config);
    qsizetype from = 0;
    qsizetype before = 0;
    for (const qsizetype cut : cuts) {
        if (setWhole)
            document.setText(text.left(cut));
        else
            document.append(QStringView(text).sliced(from, cut - from));
        from = cut;
        const qsizetype now = spanText(document.spans());
        fuzzing::check(document.lastRunGrowth() < 0 || now == before + document.lastRunGrowth(),
                       "a grown last run added what it says");
        before = now;
    }
    const QList<widgets::InlineSpan> streamed = document.spans();
    const QList<widgets::InlineSpan> whole = widgets::MarkdownComponent::generate(
        theme, widgets::MarkdownDocument::normalized(text), config, true);
    fuzzing::check(std::equal(streamed.begin(), streamed.end(), whole.begin(), whole.end()),
                   "streamed spans equal one generation of the whole text");
    return 0;
}
