#include "models/stores/hospital_store.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

constexpr const char* kFreshHospitalStore =
    "oraPatientProfile: null,\n"
    "visitNo: null,\n"
    "patients: [],\n"
    "batchGenerate: false,\n"
    "batchRecordType: null,\n"
    "batchRecordTitle: null,\n"
    "batchFields: null,\n"
    "batchProfileMarkdown: null\n"
    "    ";

models::OraPatientProfile viewedProfile() {
    models::OraPatientProfile p;
    p.patIdNo = "C101";
    p.patientName = "张晓明";
    return p;
}

TEST(HospitalStore, TextFormOfAFreshAndOfAFilledStore) {
    models::HospitalStore store;
    EXPECT_EQ(store.toString(), kFreshHospitalStore);
    EXPECT_TRUE(store.patients().isEmpty());
    EXPECT_FALSE(store.batchGenerate());
    EXPECT_FALSE(store.batchFields().isValid());

    store.setVisitNo(QStringLiteral("V9"));
    EXPECT_EQ(store.toString().split('\n')[1], "visitNo: V9,");
    store.setOraPatientProfile(viewedProfile());
    EXPECT_TRUE(
        store.toString().startsWith(R"(oraPatientProfile: {"inhospNo":null,"patIdNo":"C101")"));
}

TEST(HospitalStore, EveryActionNotifiesItsValue) {
    models::HospitalStore store;
    int profiles = 0;
    int visits = 0;
    QObject::connect(&store, &models::HospitalStore::oraPatientProfileChanged, [&] { ++profiles; });
    QObject::connect(&store, &models::HospitalStore::visitNoChanged, [&] { ++visits; });

    store.setVisitNo(QString());
    ASSERT_TRUE(store.visitNo().has_value()) << "the empty text is not absent";
    EXPECT_EQ(*store.visitNo(), "");
    EXPECT_EQ(store.property("visitNo").toString(), "");
    store.cleanVisitNo();
    EXPECT_FALSE(store.visitNo());
    EXPECT_FALSE(store.property("visitNo").isValid());
    EXPECT_EQ(visits, 2);

    store.setOraPatientProfile(viewedProfile());
    ASSERT_TRUE(store.oraPatientProfile());
    EXPECT_EQ(store.property("oraPatientProfile").value<models::OraPatientProfile>().patIdNo,
              "C101");
    store.setOraPatientProfile(std::nullopt);
    EXPECT_FALSE(store.oraPatientProfile());
    store.setOraPatientProfile(viewedProfile());
    store.clearOraPatientProfile();
    EXPECT_FALSE(store.oraPatientProfile());
    EXPECT_EQ(profiles, 4);
    EXPECT_EQ(visits, 2);
}

}  // namespace
