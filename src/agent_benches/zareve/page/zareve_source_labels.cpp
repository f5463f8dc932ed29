#include "agent_benches/zareve/page/zareve_source_labels.h"

#include "agent_benches/zareve/sources/zareve_source_review.h"

namespace scenario {

QString zareveReviewDecisionLabel(ZareveSourceReviewDecision decision) {
    switch (decision) {
        case ZareveSourceReviewDecision::pending:
            return QStringLiteral("待审核");
        case ZareveSourceReviewDecision::approved:
            return QStringLiteral("已通过");
        case ZareveSourceReviewDecision::rejected:
            return QStringLiteral("已拒绝");
        case ZareveSourceReviewDecision::duplicate:
            return QStringLiteral("重复");
        case ZareveSourceReviewDecision::alreadyIncluded:
            return QStringLiteral("已收录");
    }
    return QStringLiteral("待审核");
}

QString zareveAvailabilityLabel(const QString& wire) {
    if (wire == u"metadata_only") return QStringLiteral("仅元数据");
    if (wire == u"full_text_candidate") return QStringLiteral("可取全文");
    if (wire == u"extracted_text") return QStringLiteral("已提取原文");
    return wire;
}

}  // namespace scenario
