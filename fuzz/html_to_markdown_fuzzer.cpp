// Web page bytes through the HTML-to-markdown conversion: it never fails, and its answer is
// trimmed and holds no run of three line feeds.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "velmora/core/tool/tools/html_to_markdown.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString markdown = velmora::htmlToMarkdown(html);
    fuzzing::check(markdown == markdown.trimmed(), "the markdown is trimmed");
    fuzzing::check(!markdown.contains(QStringLiteral("\n\n\n")), "blank runs are collapsed");
    return 0;
}
