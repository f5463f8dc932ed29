#include <gtest/gtest.h>

#include <QSignalSpy>

#include "client/data/dialog_repository.h"
#include "client/data/scoring_repository.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/stores/scoring_store.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "support/print_to.h"

namespace {

models::AdsPatientDetail detailOf(qint64 id, const char* empi) {
    models::AdsPatientDetail detail;
    detail.info.id = id;
    detail.info.empi = QString::fromLatin1(empi);
    return detail;
}

class ReviewStoresTest : public testing::Test {
protected:
    client::ScoringStore scoring{std::make_shared<client::ScoringRepository>(nullptr)};
    client::DialogStore dialog{std::make_shared<client::DialogRepository>(nullptr)};
};

TEST_F(ReviewStoresTest, ThePatientDetailAndItsInfoChangeTogether) {
    for (client::ClinicalReviewStore* store :
         std::initializer_list<client::ClinicalReviewStore*>{&scoring, &dialog}) {
        store->setAdsPatientInfo(detailOf(1, "E1").info);
        std::optional<QString> infoSeenWithDetail;
        QObject::connect(store, &client::ClinicalReviewStore::adsPatientDetailChanged, store,
                         [&] { infoSeenWithDetail = store->adsPatientInfo()->empi; });
        QSignalSpy infoSpy(store, &client::ClinicalReviewStore::adsPatientInfoChanged);
        store->setAdsPatientDetail(detailOf(2, "E2"));
        EXPECT_EQ(infoSeenWithDetail, "E2") << "both written before either signal";
        EXPECT_EQ(infoSpy.count(), 1);
        EXPECT_EQ(store->adsPatientInfo()->id, 2);
        store->setAdsPatientDetail(detailOf(2, "E2"));
        EXPECT_EQ(infoSpy.count(), 1) << "the same value notifies nothing";
    }
}

TEST_F(ReviewStoresTest, TheConfigurationIsEmptyUntilSetAndEverythingGoesOnRelogin) {
    QSignalSpy config(&scoring, &client::ClinicalReviewStore::scoringConfigChanged);
    EXPECT_TRUE(scoring.scoringConfigIsEmpty());
    client::ScoringConfig loaded;
    loaded.insert(QStringLiteral("chiefComplaint"), {models::ScoreDimItemsInfo{}});
    scoring.setScoringConfig(loaded);
    EXPECT_FALSE(scoring.scoringConfigIsEmpty());
    EXPECT_EQ(config.count(), 1);

    scoring.setTaskId(5);
    scoring.setRecordTimeStr(QStringLiteral("2026-01-01 10:00"));
    scoring.setRecordSelected(framework::PatientRecordSelected{.empi = QStringLiteral("E1")});
    scoring.setAdsPatientDetail(detailOf(1, "E1"));
    dialog.setTaskId(7);
    dialog.setLoading(true);
    dialog.setAdsPatientDetailTmp(detailOf(1, "E1"));

    framework::Application::emit(framework::EventType::relogin);
    EXPECT_EQ(scoring.taskId(), -1);
    EXPECT_TRUE(scoring.recordTimeStr().isEmpty());
    EXPECT_FALSE(scoring.recordSelected());
    EXPECT_FALSE(scoring.adsPatientInfo());
    EXPECT_TRUE(scoring.scoringConfigIsEmpty());
    EXPECT_EQ(dialog.taskId(), -1);
    EXPECT_FALSE(dialog.isLoading());
    EXPECT_FALSE(dialog.adsPatientDetailTmp());
}

TEST_F(ReviewStoresTest, TheTextFormListsEveryFieldInOrder) {
    const QStringList lines = dialog.toString().split(u'\n');
    QStringList names;
    for (const QString& line : lines) names.append(line.section(u':', 0, 0));
    EXPECT_EQ(names, QStringList({"isLoading", "taskId", "recordProps", "adsPatientDetail",
                                  "adsPatientInfo", "adsPatientDetailTmp", "recordSelected",
                                  "scoringConfig"}));
    EXPECT_EQ(lines[1], "taskId: -1");
    EXPECT_TRUE(scoring.toString().endsWith("scoreDimItemInfo: null"));
}

}  // namespace
