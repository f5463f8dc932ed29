// Model text through the citation parser: it never fails, no source-block heading survives in
// the visible text, and every citation it reports has a number a marker could name.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "velmora/core/citation/citation_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const velmora::CitationParseResult result = velmora::CitationParser::parse(text);
    for (const QString& line : result.text.split(u'\n')) {
        fuzzing::check(!line.trimmed().startsWith(QStringLiteral("## 数据来源")),
                       "the source block leaves the visible text");
    }
    for (const velmora::CitationRef& citation : result.citations.citations()) {
        fuzzing::check(citation.index >= 0, "citation numbers are not negative");
        fuzzing::check(result.citations.get(citation.index).has_value(), "citations are found");
    }
    return 0;
}
