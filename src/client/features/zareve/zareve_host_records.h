#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_candidate_build.h"
#include "agent_benches/zareve/zareve_bench_records.h"

// The readers of the files a knowledge library keeps, each giving a value or none (or the
// documented failure), never anything else, whatever the bytes. Pure: any thread.
namespace client::zareve_host_records {

// An "import.json" summary; none when it is no object or a key is missing or mistyped.
std::optional<agent_benches::ZareveImportedDocumentSummary> importSummary(QByteArrayView bytes);
// A revision's "candidate.json" when it records this revision and digest, else none.
std::optional<agent_benches::ZareveAuthoringCandidateBuildArtifact> candidateRecord(
    QByteArrayView bytes, qint64 localRevision, const QString& localDigest);
// The "inputDigest" of "zareve-build-state.json"; none when the file does not hold one.
std::optional<QString> buildStateDigest(QByteArrayView bytes);
// The text of an imported document: strict UTF-8 with line ends and the mark cleaned (and
// trailing blanks trimmed for plain text), or a PDF's non-blank lines joined by a blank line.
// Throws framework::StateError "zareve_import.empty_content" or
// "zareve_import.pdf_text_extraction_empty", agent_benches::ZareveFormatError
// "zareve_import.invalid_utf8" or "zareve_import.pdf_unreadable".
QString documentText(const QByteArray& bytes, agent_benches::ZareveImportFileType type);

}  // namespace client::zareve_host_records
