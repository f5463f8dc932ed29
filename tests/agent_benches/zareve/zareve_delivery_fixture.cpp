#include "zareve_delivery_fixture.h"

namespace agent_benches_testing {

agent_benches::ZareveAuthoringDelivery guidelineDelivery(const QString& sourceId,
                                                         qint64 baseRevision) {
    agent_benches::ZareveAuthoringDelivery d;
    d.draftId = QStringLiteral("draft-1");
    d.baseRevision = baseRevision;
    d.inputDigest = QStringLiteral("sha256:") + QString(64, QChar('a'));
    d.specialtyProfile = QStringLiteral("cardiology");
    d.evidenceRefs = {{sourceId, sourceId.mid(QStringLiteral("source.").size()),
                       QStringLiteral("sha256:") + QString(64, QChar('b')),
                       QStringLiteral("PMID:1"),
                       agent_benches::ZareveEvidenceAvailability::metadataOnly}};
    agent_benches::ZareveDraftResource resource;
    resource.resourceId = QStringLiteral("guideline.htn");
    resource.resourceType = QStringLiteral("guideline");
    resource.name = QStringLiteral("高血压指南");
    resource.sourceRefs = {sourceId};
    d.resources = {resource};
    return d;
}

}  // namespace agent_benches_testing
