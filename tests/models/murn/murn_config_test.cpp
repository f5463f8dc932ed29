#include "models/murn/murn_config.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/json/json.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using models::MurnConfig;
using models::MurnKnowledgeScope;
using models::PrivacyLevel;

const char* const kDefaultsOfMurn3 =
    "# Murn 配置文件 - 自动生成，请勿手动修改 murn_id 字段\n"
    "murn_id: 3\n"
    "privacy_level: standard\n"
    "memory_policy:\n"
    "  auto_extract: true\n"
    "  retention_days: -1\n"
    "  update_after_session: true\n"
    "  max_memory_lines: 200\n"
    "knowledge_policy:\n"
    "  auto_index: true\n"
    "  max_items: -1\n"
    "data_sources:\n"
    "  capture_home_conversations: true\n"
    "  capture_patient_conversations: true\n"
    "  capture_daily_reports: true\n"
    "  capture_rounds_reminders: true\n"
    "  capture_velmic_results: true\n"
    "cleanup_policy:\n"
    "  cache_retention_hours: 24\n"
    "  workspace_retention_days: 90\n"
    "read_scopes: [personal]\n"
    "write_scope: personal\n"
    "nudge_policy:\n"
    "  enabled: true\n"
    "  memory_nudge_interval: 10\n"
    "  skill_nudge_interval: 10\n";

MurnConfig read(const char* text, qint64 id = 12) {
    return MurnConfig::fromYamlString(id, QString::fromUtf8(text));
}

TEST(MurnConfigFile, WritesTheDefaultsExactlyAndReadsThemBack) {
    const QString text = MurnConfig::defaults(3).toYamlString();
    EXPECT_EQ(text, QString::fromUtf8(kDefaultsOfMurn3));
    EXPECT_EQ(text.count(u'\n'), 26);
    EXPECT_EQ(MurnConfig::fromYamlString(3, text), MurnConfig::defaults(3));

    MurnConfig custom = MurnConfig::defaults(5);
    custom.preferredModel = QStringLiteral("gpt-4o-mini");
    custom.systemPromptPrefix = QStringLiteral("a\nb");
    custom.orgId = QStringLiteral("org_7");
    custom.privacyLevel = PrivacyLevel::strict;
    custom.readScopes = {MurnKnowledgeScope::personal, MurnKnowledgeScope::global};
    custom.writeScope = MurnKnowledgeScope::organizational;
    custom.nudgePolicy.enabled = false;
    const QString customText = custom.toYamlString();
    EXPECT_TRUE(customText.contains(QStringLiteral("preferred_model: gpt-4o-mini\n")));
    EXPECT_TRUE(customText.contains(QStringLiteral("system_prompt_prefix: |\n  a\n  b\n")));
    EXPECT_TRUE(customText.contains(QStringLiteral("read_scopes: [personal, global]\n")));
    EXPECT_TRUE(customText.contains(QStringLiteral("org_id: org_7\n")));
    MurnConfig back = MurnConfig::fromYamlString(5, customText);
    EXPECT_EQ(back.systemPromptPrefix, QStringLiteral("a\nb\n"))
        << "the literal block adds a line feed";
    back.systemPromptPrefix = custom.systemPromptPrefix;
    EXPECT_EQ(back, custom);
}

TEST(MurnConfigFile, ReadsItsEdgeCases) {
    for (const char* text : {"", "# Murn 配置文件\n", "- a\n- b\n", "just text", "[unclosed",
                             "memory_policy: 5\n", "preferred_model: 42\n",
                             "memory_policy:\n  max_memory_lines: 1.5\n", "privacy_level: [a]\n"}) {
        EXPECT_EQ(read(text), MurnConfig::defaults(12)) << text;
    }
    EXPECT_EQ(read("murn_id: 7\nprivacy_level: relaxed\n").murnId, 12);
    EXPECT_EQ(read("read_scopes: [personal, global, foo]\n").readScopes,
              (QList<MurnKnowledgeScope>{MurnKnowledgeScope::personal, MurnKnowledgeScope::global,
                                         MurnKnowledgeScope::personal}));
    EXPECT_TRUE(read("read_scopes: []\n").readScopes.isEmpty());
    EXPECT_EQ(read("read_scopes: personal\n").readScopes,
              QList<MurnKnowledgeScope>{MurnKnowledgeScope::personal});
    EXPECT_EQ(read("privacy_level: Strict\n").privacyLevel, PrivacyLevel::standard);
    EXPECT_EQ(read("privacy_level: strict\n").privacyLevel, PrivacyLevel::strict);
    EXPECT_EQ(read("write_scope: 3\n").writeScope, MurnKnowledgeScope::personal);

    const MurnConfig partial = read("memory_policy:\n  max_memory_lines: 50\n");
    EXPECT_TRUE(partial.memoryPolicy.autoExtract);
    EXPECT_EQ(partial.memoryPolicy.retentionDays, -1);
    EXPECT_EQ(partial.memoryPolicy.maxMemoryLines, 50);

    EXPECT_FALSE(read("preferred_model:\norg_id:\n").preferredModel);
    EXPECT_EQ(read("preferred_model: '42'\n").preferredModel, QStringLiteral("42"));
    EXPECT_EQ(read("nudge_policy:\n  enabled: False\n").nudgePolicy.enabled, false);
}

// Before: each key was looked up by a scan of those before it (minutes for this file), and an
// alias was free however often it was used.
TEST(MurnConfigFile, ReadsAFileOfManyKeysAndFallsBackForOneThatExpandsPastTheCap) {
    std::string many = "preferred_model: gpt-4o\n";
    for (int i = 0; i < 49000; ++i) many += "extra_" + std::to_string(i) + ": " + "1\n";
    EXPECT_EQ(read(many.c_str()).preferredModel, QStringLiteral("gpt-4o"));

    std::string expanding = "preferred_model: gpt-4o\nt0: &t0 \"" + std::string(1000, 'x') + "\"\n";
    for (int level = 1; level <= 4; ++level) {
        const std::string below = "*t" + std::to_string(level - 1);
        expanding += "t" + std::to_string(level) + ": &t" + std::to_string(level) + " [" + below;
        for (int k = 1; k < 10; ++k) expanding += ", " + below;
        expanding += "]\n";
    }
    EXPECT_EQ(read(expanding.c_str()), MurnConfig::defaults(12));
}

TEST(MurnConfigFile, QuotesValuesThatWouldNotReadBackAndKeepsTheirContent) {
    const char* const values[] = {"gpt: fast", "model #1",    "a\nprivacy_level: relaxed",
                                  "'quoted'",  "\"dq\"",      "- dash",
                                  " padded ",  "true",        "null",
                                  "42",        "1.5",         "ends:",
                                  "tab\there", "back\\slash", "[flow]",
                                  "bell\x07"};
    for (const char* value : values) {
        MurnConfig config = MurnConfig::defaults(4);
        config.privacyLevel = PrivacyLevel::strict;
        config.preferredModel = QString::fromUtf8(value);
        config.orgId = QString::fromUtf8(value);
        const MurnConfig back = MurnConfig::fromYamlString(4, config.toYamlString());
        EXPECT_EQ(back.preferredModel, config.preferredModel) << value;
        EXPECT_EQ(back.orgId, config.orgId) << value;
        EXPECT_EQ(back.privacyLevel, PrivacyLevel::strict) << value;
        EXPECT_EQ(config.toYamlString().count(QStringLiteral("\nprivacy_level:")), 1) << value;
    }

    MurnConfig prefixed = MurnConfig::defaults(4);
    prefixed.systemPromptPrefix = QStringLiteral("  indented\nnext");
    const QString text = prefixed.toYamlString();
    EXPECT_TRUE(text.contains(QStringLiteral("system_prompt_prefix: |2\n    indented\n  next\n")));
    EXPECT_EQ(MurnConfig::fromYamlString(4, text).systemPromptPrefix,
              QStringLiteral("  indented\nnext\n"));
    prefixed.systemPromptPrefix = QStringLiteral("beep\x07");
    EXPECT_EQ(MurnConfig::fromYamlString(4, prefixed.toYamlString()).systemPromptPrefix,
              prefixed.systemPromptPrefix);
    prefixed.systemPromptPrefix = QString();
    EXPECT_TRUE(prefixed.toYamlString().contains(QStringLiteral("system_prompt_prefix: |\n  \n")));
}

TEST(MurnConfigFile, AFileThatFallsBackIsLoggedByMurnNeverByContent) {
    testing_support::LogCapture log;
    read("preferred_model: secret-model-name\nmemory_policy: 5\n", 31);
    EXPECT_TRUE(log.contains(QStringLiteral("Murn 31")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret-model-name")));
    testing_support::LogCapture quiet;
    read("", 31);
    EXPECT_TRUE(quiet.lines().isEmpty()) << "an empty file is no fallback";
}

TEST(MurnConfigMap, RoundTripsThroughJsonAndRefusesWrongTypes) {
    MurnConfig config = MurnConfig::defaults(9);
    config.preferredModel = QStringLiteral("m");
    config.readScopes = {};
    const framework::Json map = config.toMap();
    EXPECT_EQ(map.begin().key(), "murn_id");
    EXPECT_TRUE(map["system_prompt_prefix"].is_null());
    EXPECT_EQ(map["nudge_policy"].dump(),
              R"({"memory_nudge_interval":10,"skill_nudge_interval":10,"enabled":true})");
    EXPECT_EQ(MurnConfig::fromMap(9, framework::Json::parse(map.dump())), config);
    EXPECT_THROW(MurnConfig::fromMap(9, framework::Json::parse(R"({"org_id": 3})")),
                 framework::JsonTypeError);
    EXPECT_THROW(MurnConfig::fromMap(
                     9, framework::Json::parse(R"({"knowledge_policy": {"max_items": 2.0}})")),
                 framework::JsonTypeError);
}

}  // namespace
