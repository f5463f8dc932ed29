#include "models/stores/assistant_store.h"

#include <gtest/gtest.h>

#include "models/api/clinical_repository.h"
#include "support/print_to.h"

namespace {

TEST(AssistantStore, StartsAndStaysWithItsInitialValues) {
    const models::AssistantStore store(std::make_shared<models::ClinicalRepository>(nullptr));
    EXPECT_TRUE(store.outpatientDeptIsEmpty());
    EXPECT_TRUE(store.inpatientDeptIsEmpty());
    EXPECT_TRUE(store.isLoading());
    EXPECT_FALSE(store.profile());
    EXPECT_EQ(store.inputText(), "");
    EXPECT_TRUE(store.autoRefreshRecords());
    EXPECT_TRUE(store.scoringConfig().isEmpty());
    EXPECT_EQ(store.property("inpatientDeptIsEmpty").toBool(), true);

    EXPECT_EQ(store.toString(),
              "isLoading: true,\n"
              "inputFocus: false,\n"
              "profileEditing: false,\n"
              "editingRecord: false,\n"
              "progressVisible: false,\n"
              "profileData: null,\n"
              "recordPageKey: 0,\n"
              "autoRefreshRecords: true,\n"
              "countTextNoAttribution: 0,\n"
              "profileList: [],\n"
              "profile: null,\n"
              "overrideProfile: null,\n"
              "inputText: ,\n"
              "userMergeStat: null,\n"
              "clinicalInquiries: [],\n"
              "clinicalInquiry: null,\n"
              "clinicalRecord: null,\n"
              "userTasks: [],\n"
              "medicalContents: [],\n"
              "profileContents: {},\n"
              "createRequestBody: {},\n"
              "allInquiryPage: null,\n"
              "preSessionDetail: null,\n"
              "clinicalSessionDetail: null,\n"
              "inpatientDept: [],\n"
              "outpatientDept: [],\n"
              "scoringConfig: {},\n"
              "userDataList: []\n"
              "    ");
}

}  // namespace
