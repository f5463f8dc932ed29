#include "agent_benches/zareve/production/zareve_production_normalize_launcher.h"

#include <QRegularExpression>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_digest.h"
#include "agent_benches/zareve/production/zareve_pipeline_job.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"

namespace agent_benches {

namespace {

constexpr qsizetype kIdempotencyDigits = 32;
constexpr qsizetype kDigestPrefixLength = 7;  // "sha256:"

PipelineJobSpec normalizeJob(const ZareveNormalizeJobTemplate& job, QString inputDigest,
                             QList<ZareveArtifactRef> refs) {
    const QString key =
        QStringLiteral("normalize-") + inputDigest.mid(kDigestPrefixLength, kIdempotencyDigits);
    return {job.projectId,       job.specialtyProfile,   job.pipelineId,
            job.pipelineVersion, std::move(inputDigest), key,
            std::move(refs),     job.parameters};
}

}  // namespace

QString zareveNormalizeInputDigest(const QList<ZareveArtifactRef>& refs) {
    Json array = Json::array();
    for (const auto& ref : refs) array.push_back(ref.toJson());
    const QByteArray compact = QByteArray::fromStdString(array.dump());
    return zareveSha256Digest(compact);
}

ZareveProductionNormalizeLauncher::ZareveProductionNormalizeLauncher(PipelineJobPort* port,
                                                                     ZareveNormalizeJobTemplate job)
    : _port(port), _job(std::move(job)) {}

QCoro::Task<QString> ZareveProductionNormalizeLauncher::start(
    const ZareveProductionBatchRecorder& recorder) {
    QList<ZareveArtifactRef> refs = recorder.requireAcceptedSourceRefs();
    QString digest = zareveNormalizeInputDigest(refs);
    QCoro::Task<QString> started =
        _port->start(normalizeJob(_job, std::move(digest), std::move(refs)));
    co_return co_await std::move(started);
}

ZareveGenericSourceNormalizeLauncher::ZareveGenericSourceNormalizeLauncher(
    PipelineJobPort* port, ZareveNormalizeJobTemplate job)
    : _port(port), _job(std::move(job)) {}

QCoro::Task<QString> ZareveGenericSourceNormalizeLauncher::start(ZareveArtifactRef approved) {
    static const QRegularExpression approvedPattern(
        QStringLiteral("^source\\.zareve-approved-[A-Za-z0-9._-]+$"));
    if (!approvedPattern.match(approved.id).hasMatch()) {
        throw ZareveArgumentError(QStringLiteral("zareve_source_review.approved_ref_invalid"));
    }
    QString digest = approved.digest;
    QCoro::Task<QString> started = _port->start(normalizeJob(_job, std::move(digest), {approved}));
    co_return co_await std::move(started);
}

}  // namespace agent_benches
