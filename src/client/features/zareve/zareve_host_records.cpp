#include "client/features/zareve/zareve_host_records.h"

#include <QStringDecoder>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "velmora/core/utils/pdf_text.h"

namespace client::zareve_host_records {

using agent_benches::ZareveAuthoringCandidateBuildArtifact;
using framework::Json;

namespace {

[[noreturn]] void fail(const char* code) { throw framework::StateError(QString::fromLatin1(code)); }

QString pdfText(const QByteArray& bytes) {
    const std::optional<QStringList> lines = velmora::pdfTextLines(bytes);
    if (!lines)
        throw agent_benches::ZareveFormatError(QStringLiteral("zareve_import.pdf_unreadable"));
    QStringList kept;
    for (const QString& line : *lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) kept.append(trimmed);
    }
    QString text = kept.join(QStringLiteral("\n\n"));
    if (text.trimmed().isEmpty()) fail("zareve_import.pdf_text_extraction_empty");
    return text;
}

// Every run of carriage returns before a line feed goes, so no "\r\n" is left: replacing "\r\n"
// once would turn "\r\r\n" into another one. Other carriage returns stay.
QString withUnixLineEnds(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype pendingReturns = 0;
    for (const QChar c : text) {
        if (c == u'\r') {
            ++pendingReturns;
            continue;
        }
        if (pendingReturns > 0 && c != u'\n') out.append(QString(pendingReturns, u'\r'));
        pendingReturns = 0;
        out.append(c);
    }
    out.append(QString(pendingReturns, u'\r'));
    return out;
}

QString plainText(const QByteArray& bytes, bool plainText) {
    // The mark is kept by the decoder so that only the first one is removed, as written.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw agent_benches::ZareveFormatError(QStringLiteral("zareve_import.invalid_utf8"));
    if (const qsizetype mark = text.indexOf(QChar(0xFEFF)); mark >= 0) text.remove(mark, 1);
    text = withUnixLineEnds(text);
    if (plainText) {
        QStringList lines = text.split(u'\n');
        for (QString& line : lines) {
            qsizetype end = line.size();
            while (end > 0 && line.at(end - 1).isSpace()) --end;
            line.truncate(end);
        }
        text = lines.join(u'\n');
    }
    if (text.trimmed().isEmpty()) fail("zareve_import.empty_content");
    return text;
}

}  // namespace

std::optional<agent_benches::ZareveImportedDocumentSummary> importSummary(QByteArrayView bytes) {
    const std::optional<Json> value = framework::json::tryParse(bytes);
    if (!value || !value->is_object()) return std::nullopt;
    try {
        return agent_benches::ZareveImportedDocumentSummary::fromJson(*value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<ZareveAuthoringCandidateBuildArtifact> candidateRecord(QByteArrayView bytes,
                                                                     qint64 localRevision,
                                                                     const QString& localDigest) {
    const std::optional<Json> record = framework::json::tryParse(bytes);
    if (!record || !record->is_object()) return std::nullopt;
    const auto at = [&](const char* key) -> const Json* {
        const auto it = record->find(key);
        return it == record->end() ? nullptr : &*it;
    };
    const Json* revision = at("localRevision");
    const Json* digest = at("localDigest");
    const Json* source = at("sourceBundle");
    const Json* sqlite = at("sqlite");
    const Json* database = at("databaseSha256");
    const Json* count = at("resourceCount");
    const Json* diagnostics = at("diagnostics");
    if (!revision || !revision->is_number_integer() || revision->get<qint64>() != localRevision ||
        !digest || !digest->is_string() ||
        framework::json::utf8Text(digest->get<std::string>()) != localDigest || !source ||
        !source->is_object() || !sqlite || !sqlite->is_object() || !database ||
        !database->is_string() || !count || !count->is_number_integer() || !diagnostics ||
        !diagnostics->is_array())
        return std::nullopt;
    ZareveAuthoringCandidateBuildArtifact artifact;
    artifact.localRevision = localRevision;
    artifact.localDigest = localDigest;
    try {
        artifact.sourceBundle = agent_benches::ZareveArtifactRef::fromJson(*source);
        artifact.sqlite = agent_benches::ZareveArtifactRef::fromJson(*sqlite);
    } catch (const agent_benches::ZareveFormatError&) {
        return std::nullopt;
    }
    artifact.databaseSha256 = framework::json::utf8Text(database->get<std::string>());
    artifact.resourceCount = count->get<qint64>();
    for (const Json& line : *diagnostics) {
        if (!line.is_string()) return std::nullopt;
        artifact.diagnostics.append(framework::json::utf8Text(line.get<std::string>()));
    }
    return artifact;
}

std::optional<QString> buildStateDigest(QByteArrayView bytes) {
    const std::optional<Json> state = framework::json::tryParse(bytes);
    if (!state || !state->is_object()) return std::nullopt;
    const auto digest = state->find("inputDigest");
    if (digest == state->end() || !digest->is_string()) return std::nullopt;
    return framework::json::utf8Text(digest->get<std::string>());
}

QString documentText(const QByteArray& bytes, agent_benches::ZareveImportFileType type) {
    if (type == agent_benches::ZareveImportFileType::pdf) return pdfText(bytes);
    return plainText(bytes, type == agent_benches::ZareveImportFileType::txt);
}

}  // namespace client::zareve_host_records
