#include <gtest/gtest.h>

#include <QSet>

#include "framework/config/config.h"
#include "framework/core/json/json.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_workspace_summary.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models::MurnActivity;
using models::MurnActivityType;

Json row(const char* text) { return Json::parse(text); }

TEST(MurnActivityRow, ReadsItsColumnsTolerantlyWhereAllowed) {
    const struct {
        const char* id;
        qint64 expected;
    } ids[] = {{"42", 42}, {R"("42")", 42}, {"42.9", 42}, {"-3", -3}};
    for (const auto& c : ids) {
        const std::string text = std::string(R"({"id":)") + c.id +
                                 R"(,"type":"dailyReport","content":"x","created_at":1})";
        EXPECT_EQ(MurnActivity::fromDbRow(Json::parse(text)).id, c.expected) << c.id;
    }
    const Json hashed = row(R"({"id":"act-1","type":"x","content":"c","created_at":5})");
    const qint64 first = MurnActivity::fromDbRow(hashed).id;
    EXPECT_EQ(MurnActivity::fromDbRow(hashed).id, first) << "the same hash on every read";
    EXPECT_GT(first, 0);

    EXPECT_EQ(MurnActivity::fromDbRow(
                  row(R"({"id":1,"type":"patientConversation","content":"c","created_at":5})"))
                  .type,
              MurnActivityType::clientConversation);
    EXPECT_EQ(
        MurnActivity::fromDbRow(row(R"({"id":1,"type":"whatever","content":"c","created_at":5})"))
            .type,
        MurnActivityType::homeConversation);
    EXPECT_FALSE(
        MurnActivity::fromDbRow(
            row(R"({"id":1,"type":"x","content":"c","created_at":5,"trigger_memory_update":2})"))
            .triggerMemoryUpdate);
    EXPECT_TRUE(
        MurnActivity::fromDbRow(
            row(R"({"id":1,"type":"x","content":"c","created_at":5,"trigger_memory_update":1})"))
            .triggerMemoryUpdate);
    EXPECT_TRUE(MurnActivity::fromDbRow(
                    row(R"({"id":1,"type":"x","content":"c","created_at":5,"metadata":"[1]"})"))
                    .metadata.empty());

    for (const char* bad :
         {R"({"id":1,"content":"c","created_at":5})", R"({"id":1,"type":"x","created_at":5})",
          R"({"id":1,"type":"x","content":"c"})",
          R"({"id":1,"type":"x","content":"c","created_at":"5"})",
          R"({"id":1,"type":"x","content":"c","created_at":5,"murn_id":3})"}) {
        EXPECT_THROW(MurnActivity::fromDbRow(row(bad)), framework::JsonTypeError) << bad;
    }
}

TEST(MurnActivityRow, WritesItsRowAndReadsItBack) {
    MurnActivity plain(MurnActivityType::userAnnotation, QStringLiteral("标注"), true);
    EXPECT_TRUE(plain.toDbMap(QStringLiteral("3"))["metadata"].is_null());
    MurnActivity rich(MurnActivityType::knowledgeCard, QStringLiteral("卡片"), false,
                      {.targetMurnId = QStringLiteral("3"),
                       .relatedEntityId = QStringLiteral("card-1"),
                       .metadata = Json{{"deviceId", "d"}, {"n", 2}}});
    const Json map = rich.toDbMap(QStringLiteral("3"));
    EXPECT_EQ(map.begin().key(), "id");
    EXPECT_EQ(map["murn_id"], "3");
    EXPECT_EQ(map["type"], "knowledgeCard");
    EXPECT_EQ(map["trigger_memory_update"], 0);
    const MurnActivity back = MurnActivity::fromDbRow(map);
    EXPECT_EQ(back.metadata, rich.metadata);
    EXPECT_EQ(back.id, rich.id);
    EXPECT_EQ(back.relatedEntityId, rich.relatedEntityId);
    EXPECT_EQ(back.timestamp.toMSecsSinceEpoch(), rich.timestamp.toMSecsSinceEpoch());
}

TEST(MurnActivity, GivesEveryLocalActivityADistinctId) {
    QSet<qint64> ids;
    for (int i = 0; i < 1000; ++i) {
        ids.insert(MurnActivity(MurnActivityType::homeConversation, QString(), false).id);
    }
    EXPECT_EQ(ids.size(), 1000);
    const MurnActivity a(MurnActivityType::homeConversation, QStringLiteral("a"), false);
    const MurnActivity copy = a.copyWith({.content = QStringLiteral("b")});
    EXPECT_EQ(copy.id, a.id);
    EXPECT_EQ(copy.timestamp, a.timestamp);
    EXPECT_EQ(copy.content, u"b");
}

TEST(MurnActivity, WritesItsMarkdownEntry) {
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 5));
    const MurnActivity visit(MurnActivityType::clientConversation, QStringLiteral("两行\n内容"),
                             false, {.timestamp = at});
    EXPECT_EQ(visit.toMarkdownEntry(), QStringLiteral("### 09:05 · 客户对话\n\n两行\n内容\n\n"));
    const MurnActivity midnight(MurnActivityType::dailyReport, QStringLiteral("日报"), false,
                                {.timestamp = QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                 .relatedEntityId = QStringLiteral("r-9")});
    EXPECT_EQ(midnight.toMarkdownEntry(),
              QStringLiteral("### 00:00 · 日报\n\n日报\n\n> 关联: r-9\n\n"));
}

TEST(MurnProfile, BuildsTheDefaultMurnAndCopiesWithChanges) {
    const int savedLanguage = framework::Config::languageType;
    framework::Config::languageType = 0;
    const auto profile =
        models::MurnProfile::defaultMurn(0, QStringLiteral("demo"), 1, QStringLiteral("7"));
    EXPECT_EQ(profile.language, 1);
    EXPECT_EQ(profile.dir, u"default");
    EXPECT_EQ(profile.type, models::MurnType::defaultPrivate);
    EXPECT_EQ(profile.domains, QList<QString>{"临床"});
    EXPECT_TRUE(profile.config.autoMemory);
    framework::Config::languageType = 9;
    EXPECT_EQ(models::MurnProfile::defaultMurn(0, {}, 1, {}).language, 9);
    EXPECT_EQ(models::MurnProfile::defaultMurn(4, {}, 1, {}).language, 4);
    framework::Config::languageType = savedLanguage;

    auto changed = profile;
    changed.version = 5;
    changed.isActive = false;
    changed = changed.copyWith({.name = QStringLiteral("新名字")});
    EXPECT_EQ(changed.name, u"新名字");
    EXPECT_EQ(changed.version, 5);
    EXPECT_FALSE(changed.isActive);
    EXPECT_EQ(profile.config.toJson().dump(),
              R"({"preferred_model":null,"auto_memory":1,"privacy_level":"standard"})");
    EXPECT_TRUE(profile.toString().startsWith(QStringLiteral("MurnProfile(id: 0, name: ")));
}

TEST(MurnWorkspaceSummary, ShowsItsDiskUsage) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0 B"},       {1023, "1023 B"},    {1024, "1.0 KB"},
                 {1536, "1.5 KB"}, {1048576, "1.0 MB"}, {1073741824, "1.00 GB"}};
    for (const auto& c : cases) {
        auto summary = models::MurnWorkspaceSummary::empty(QStringLiteral("3"));
        summary = summary.copyWith({.diskUsageBytes = c.bytes});
        EXPECT_EQ(summary.diskUsageDisplay(), QString::fromUtf8(c.text)) << c.bytes;
    }
    EXPECT_EQ(models::MurnWorkspaceSummary::empty(QStringLiteral("3")).toString(),
              u"MurnWorkspaceSummary(murnId: 3, activities: 0, disk: 0 B)");
}

}  // namespace
