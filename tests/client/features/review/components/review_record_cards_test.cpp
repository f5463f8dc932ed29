#include "client/features/review/components/review_record_cards.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "client/data/research_api.h"
#include "client/features/review/review_fixture.h"
#include "devserver/endpoints/review_fixtures.h"
#include "framework/platform/confirm_dialog.h"
#include "support/shown_dialog.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class ReviewRecordCardsTest : public testing_support::ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        api = std::make_shared<client::ResearchApi>(dio);
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w)) delete w;
        }
        ReviewTest::TearDown();
    }
    QList<client::DwdRecordInquiry> inquiries() {
        return *runTask(
                    api->recordInquiryPage(client::DwdRecordInquiryQuery::of(
                        QStringLiteral("E1001"), 39, -1, devserver::review::kDemoAdmissionId, 12)))
                    .result;
    }
    void confirmDelete() {
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog] {
            return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        }));
        dialog->confirmButton()->click();
    }

    std::shared_ptr<client::ResearchApi> api;
};

TEST_F(ReviewRecordCardsTest, AnInquiryIsSavedOnlyWhenBothTextsAreFilled) {
    const auto inquiry = inquiries().first();
    int changed = 0;
    client::RecordInquiryCard card(inquiry, api, [&changed] { ++changed; });
    card.editButton()->click();
    ASSERT_TRUE(card.isEditing());
    card.setEditedTexts(QString(), QStringLiteral("新的对话"));
    card.editButton()->click();
    EXPECT_FALSE(card.isEditing());
    EXPECT_EQ(card.shown().output, inquiry.output) << "nothing sent: the stored texts again";
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/recordInquiryUpdate")).isEmpty());

    card.editButton()->click();
    card.setEditedTexts(QStringLiteral("入睡困难"), QStringLiteral("医生：好"));
    card.editButton()->click();
    ASSERT_TRUE(toasted("保存成功"));
    EXPECT_EQ(card.shown().output, "医生：好");
    EXPECT_EQ(inquiries().first().output, "医生：好");
}

TEST_F(ReviewRecordCardsTest, AnotherAccountsInquiryIsNotDeletedAndTheCardStays) {
    client::DwdRecordInquiry foreign;
    for (const auto& i : inquiries()) {
        if (i.userId == devserver::review::kOtherAccountId) foreign = i;
    }
    ASSERT_NE(foreign.id, -1);
    int changed = 0;
    client::RecordInquiryCard card(foreign, api, [&changed] { ++changed; });
    card.deleteButton()->click();
    confirmDelete();
    ASSERT_TRUE(waitUntil([this] {
        return !server->requestsTo(QStringLiteral("/workbench/recordInquiryDelete")).isEmpty() &&
               dio->dio().requestsInFlight() == 0;
    }));
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(toasts->toasts.contains("删除成功"));

    const auto own = inquiries().first();
    client::RecordInquiryCard mine(own, api, [&changed] { ++changed; });
    mine.deleteButton()->click();
    confirmDelete();
    ASSERT_TRUE(toasted("删除成功"));
    EXPECT_EQ(changed, 1);
}

TEST(ScoringManualCardTest, ScoresAboveZeroKeepADecimal) {
    EXPECT_EQ(client::ScoringManualCard::scoreText(1), "+1.0");
    EXPECT_EQ(client::ScoringManualCard::scoreText(2.5), "+2.5");
    EXPECT_EQ(client::ScoringManualCard::scoreText(0), "+0");
    EXPECT_EQ(client::ScoringManualCard::scoreText(-1), "+0");
}

}  // namespace
