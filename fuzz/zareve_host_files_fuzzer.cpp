// A knowledge library's files as the host reads them back: the import summary, the candidate
// record, the build state and a document's text (UTF-8 or PDF), each a value or its failure.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "client/features/zareve/zareve_host_records.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace records = client::zareve_host_records;

namespace {

void documentText(const QByteArray& bytes, agent_benches::ZareveImportFileType type) {
    try {
        const QString text = records::documentText(bytes, type);
        fuzzing::check(!text.trimmed().isEmpty(), "a document's text is never blank");
        fuzzing::check(!text.contains(QStringLiteral("\r\n")), "no Windows line ends remain");
    } catch (const framework::StateError& e) {
        const QString code = QString::fromUtf8(e.what());
        fuzzing::check(code == QLatin1String("zareve_import.empty_content") ||
                           code == QLatin1String("zareve_import.pdf_text_extraction_empty"),
                       "only the documented state failures");
    } catch (const agent_benches::ZareveFormatError& e) {
        fuzzing::check(e.code() == QLatin1String("zareve_import.invalid_utf8") ||
                           e.code() == QLatin1String("zareve_import.pdf_unreadable"),
                       "only the documented format failures");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto summary = records::importSummary(bytes)) {
        const auto again = records::importSummary(framework::json::dumpUtf8(summary->toJson()));
        fuzzing::check(again && *again == *summary, "a summary survives its own writing");
    }
    const QString digest = QStringLiteral("sha256:") + QString(64, u'a');
    if (const auto artifact = records::candidateRecord(bytes, 1, digest)) {
        fuzzing::check(artifact->localRevision == 1 && artifact->localDigest == digest,
                       "a record answers only for its own revision");
        fuzzing::check(!artifact->sqlite.id.contains(u'/') && !artifact->sqlite.id.contains(u'\\'),
                       "a recorded reference is opaque");
    }
    if (const auto state = records::buildStateDigest(bytes))
        fuzzing::check(!state->isNull(), "a digest is a text");
    for (auto type :
         {agent_benches::ZareveImportFileType::txt, agent_benches::ZareveImportFileType::md,
          agent_benches::ZareveImportFileType::pdf})
        documentText(bytes, type);
    return 0;
}
