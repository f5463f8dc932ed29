#include "agent_benches/zareve/page/zareve_source_labels.h"

#include <gtest/gtest.h>

#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "support/print_to.h"

namespace {

using scenario::ZareveSourceReviewDecision;

TEST(ZareveSourceLabelsTest, DecisionsReadAsWords) {
    const struct {
        ZareveSourceReviewDecision decision;
        const char* label;
    } cases[] = {{ZareveSourceReviewDecision::pending, "待审核"},
                 {ZareveSourceReviewDecision::approved, "已通过"},
                 {ZareveSourceReviewDecision::rejected, "已拒绝"},
                 {ZareveSourceReviewDecision::duplicate, "重复"},
                 {ZareveSourceReviewDecision::alreadyIncluded, "已收录"}};
    for (const auto& c : cases) {
        EXPECT_EQ(scenario::zareveReviewDecisionLabel(c.decision), QString::fromUtf8(c.label))
            << scenario::zareveWireName(c.decision).toStdString();
    }
}

TEST(ZareveSourceLabelsTest, AvailabilityWireValuesReadAsWordsAndOthersAsGiven) {
    const struct {
        const char* wire;
        const char* label;
    } cases[] = {{"metadata_only", "仅元数据"},
                 {"full_text_candidate", "可取全文"},
                 {"extracted_text", "已提取原文"},
                 {"可用性未知", "可用性未知"},
                 {"METADATA_ONLY", "METADATA_ONLY"}};
    for (const auto& c : cases) {
        EXPECT_EQ(scenario::zareveAvailabilityLabel(QString::fromUtf8(c.wire)),
                  QString::fromUtf8(c.label))
            << c.wire;
    }
}

}  // namespace
