// Attachment files as the model history reads them: PDF bytes through the PDF reader, and the
// same bytes as text through the RTF stripping, normalising, summary and excerpt passes.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/stores/attachment_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto text = velmora::AttachmentReader::extractPdfText(bytes))
        fuzzing::check(!text->isEmpty() && *text == text->trimmed(), "PDF text is trimmed");

    const QString decoded = QString::fromUtf8(bytes);
    const QString stripped = velmora::AttachmentReader::stripRtf(decoded);
    fuzzing::check(!stripped.contains(QLatin1Char('{')) && !stripped.contains(QLatin1Char('}')),
                   "no braces after RTF stripping");
    const QString normalized = velmora::AttachmentReader::normalizeText(decoded);
    fuzzing::check(velmora::AttachmentReader::normalizeText(normalized) == normalized,
                   "normalising is idempotent");
    fuzzing::check(!normalized.contains(QStringLiteral("\n\n\n")), "no three line breaks");
    const QString excerpt = velmora::AttachmentReader::excerpt(normalized);
    fuzzing::check(excerpt.size() <= 14000 + 64, "the excerpt is bounded");
    const QString summary = velmora::AttachmentReader::summarize(normalized);
    fuzzing::check(summary.startsWith(QStringLiteral("- 文档共 ")),
                   "the summary opens with counts");
    return 0;
}
