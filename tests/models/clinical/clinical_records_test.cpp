#include "models/clinical/clinical_records.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/clinical/user_profile.h"
#include "models/json_literal.h"
#include "models/nodes/record_item_data.h"
#include "support/print_to.h"

namespace {

using framework::Json;

Json inquiryJson() {
    return models_test::j(R"({"id":1,"duration":30,"createTime":2,"updateTime":3,"text":"问诊"})");
}
Json recordJson() {
    return models_test::j(R"({"id":1,"scope":2,"createTime":2,"updateTime":3,"text":"病历"})");
}

TEST(ClinicalInquiryRecord, DefaultsTheAuthorAndTexts) {
    const models::ClinicalInquiry i = models::ClinicalInquiry::fromJson(inquiryJson());
    EXPECT_EQ(i.authorId, -1);
    EXPECT_EQ(i.title, "");
    EXPECT_EQ(i.recordTime, "");
    EXPECT_EQ(i.detail, "");
    EXPECT_EQ(i.tableName, "unknown");
    EXPECT_EQ(i.chatId, 0);
    EXPECT_EQ(i.dateTime, 0);
    EXPECT_EQ(i.twinId, -1);
    EXPECT_TRUE(i.schemas.isEmpty());
    EXPECT_EQ(i.length(), 0);
    EXPECT_FALSE(i.isNotEmpty());
    EXPECT_EQ(i.color().rgba(), 0xFF9C27B0);
    EXPECT_EQ(models::ClinicalInquiry::kTableDataType, 70);

    const struct {
        const char* keys;
        qint64 author;
    } authors[] = {{R"("authorId":null,"author_id":7)", 7},
                   {R"("authorId":3,"author_id":7)", 3},
                   {R"("author_id":9)", 9}};
    for (const auto& a : authors) {
        Json j = inquiryJson();
        j.update(models_test::j((std::string("{") + a.keys + "}").c_str()));
        EXPECT_EQ(models::ClinicalInquiry::fromJson(j).authorId, a.author) << a.keys;
    }
    for (const char* key : {"id", "duration", "createTime", "updateTime", "text"}) {
        Json missing = inquiryJson();
        missing.erase(key);
        EXPECT_THROW(models::ClinicalInquiry::fromJson(missing), framework::JsonTypeError) << key;
    }
    Json mistyped = inquiryJson();
    mistyped["author_id"] = "7";
    EXPECT_THROW(models::ClinicalInquiry::fromJson(mistyped), framework::JsonTypeError);
}

TEST(ClinicalInquiryRecord, LengthReadsTheFirstTextPresent) {
    models::ClinicalInquiry i = models::ClinicalInquiry::fromJson(inquiryJson());
    i.originalText = QString();
    i.processedText = QStringLiteral("头痛感");
    EXPECT_EQ(i.length(), 3);
    EXPECT_TRUE(i.isNotEmpty());
    i.originalText = QStringLiteral("发热");
    EXPECT_EQ(i.length(), 2);
}

TEST(ClinicalRecords, WriteTheirKeysInOrder) {
    const models::ClinicalInquiry i = models::ClinicalInquiry::fromJson(inquiryJson());
    const Json out = i.toJson();
    EXPECT_EQ(out.size(), 25u);
    EXPECT_TRUE(out.contains("twinId"));
    EXPECT_EQ(std::prev(out.end()).key(), "schemas");
    EXPECT_EQ(out["schemas"], Json::object());
    EXPECT_FALSE(out.contains("jsonId") || out.contains("userId") || out.contains("img"));
    EXPECT_EQ(models::ClinicalInquiry::fromJson(out), i);

    const models::ClinicalRecord r = models::ClinicalRecord::fromJson(recordJson());
    EXPECT_EQ(r.color().rgba(), 0xFF9C27B0);
    EXPECT_EQ(models::ClinicalRecord::kTableDataType, 71);
    const Json written = r.toJson();
    EXPECT_EQ(written.size(), 22u);
    EXPECT_FALSE(written.contains("twinId"));
    const QStringList tail = {"detail", "schemas", "clinicalName", "authorName"};
    QStringList last;
    for (auto it = std::prev(written.end(), 4); it != written.end(); ++it) {
        last.append(QString::fromStdString(it.key()));
    }
    EXPECT_EQ(last, tail);
    EXPECT_EQ(models::ClinicalRecord::fromJson(written), r);

    Json badKey = recordJson();
    badKey["schemas"] = models_test::j(R"({"x":[]})");
    EXPECT_THROW(models::ClinicalRecord::fromJson(badKey), framework::JsonDecodeError);
    Json noScope = recordJson();
    noScope.erase("scope");
    EXPECT_THROW(models::ClinicalRecord::fromJson(noScope), framework::JsonTypeError);
}

TEST(ClinicalUserProfile, StarsDefaultAndRequiredKeys) {
    const Json j =
        models_test::j(R"({"id":1,"doctorId":2,"name":"张","type":1,"status":1,"gender":1,)"
                       R"("age":30,"createTime":1,"updateTime":2})");
    const models::UserProfile p = models::UserProfile::fromJson(j);
    EXPECT_EQ(p.stars, 0);
    const Json out = p.toJson();
    EXPECT_EQ(out.size(), 26u);
    EXPECT_EQ(out["stars"], 0.0);
    EXPECT_EQ(models::UserProfile::fromJson(out), p);
    for (const char* key : {"name", "gender"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(models::UserProfile::fromJson(missing), framework::JsonTypeError) << key;
    }
}

TEST(RecordItem, RequiresEveryKey) {
    const Json j = models_test::j(R"({"nodeId":1.5,"text":"主诉","content":"头痛"})");
    const models::RecordItemData item = models::RecordItemData::fromJson(j);
    EXPECT_EQ(item.nodeId, 1);
    EXPECT_EQ(framework::json::dump(item.toJson()),
              R"({"nodeId":1,"text":"主诉","content":"头痛"})");
    for (const char* key : {"nodeId", "text", "content"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(models::RecordItemData::fromJson(missing), framework::JsonTypeError) << key;
    }
}

}  // namespace
