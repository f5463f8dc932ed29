#pragma once

#include <QString>

namespace scenario {

enum class ZareveSourceReviewDecision;

// The words the bench shows for a source's review decision: "待审核", "已通过", "已拒绝",
// "重复", "已收录".
QString zareveReviewDecisionLabel(ZareveSourceReviewDecision decision);
// The words for an availability wire value ("metadata_only" "仅元数据", "full_text_candidate"
// "可取全文", "extracted_text" "已提取原文"); another value is shown as it is.
QString zareveAvailabilityLabel(const QString& wire);

}  // namespace scenario
