// A markdown text streamed in chunks gives the same spans as one generation of the whole text,
// however it is cut: the first byte of the input seeds the chunk sizes (1 to 16 characters).
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    quint32 seed = data[0];
    const QString text = QString::fromUtf8(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const widgets::GptMarkdownThemeData theme;
    const widgets::GptMarkdownConfig config{theme.bodyStyle};
    widgets::MarkdownDocument document(theme, config);
    for (qsizetype at = 0; at < text.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype chunk = std::min<qsizetype>(1 + (seed >> 16) % 16, text.size() - at);
        document.append(QStringView(text).sliced(at, chunk));
        at += chunk;
    }
    const QList<widgets::InlineSpan> streamed = document.spans();
    const QList<widgets::InlineSpan> whole = widgets::MarkdownComponent::generate(
        theme, widgets::MarkdownDocument::normalized(text), config, true);
    fuzzing::check(std::equal(streamed.begin(), streamed.end(), whole.begin(), whole.end()),
                   "streamed spans equal one generation of the whole text");
    return 0;
}
