#include "quintarel/widgets/setting/murn_config_form_state.h"

#include <gtest/gtest.h>

#include "quintarel/support/murn_profiles.h"
#include "support/print_to.h"

namespace quintarel {
namespace {

using framework::Json;

models::MurnConfigEntity recordOf(const QString& configJson, qint64 id = 7, qint64 version = 3) {
    models::MurnConfigEntity record;
    record.id = id;
    record.murnId = 11;
    record.configJson = configJson;
    record.version = version;
    return record;
}

QString documentText(const Json& document) { return framework::json::dump(document); }

const QString& presetPrompt(int index) { return personalityPresets()[index].prompt; }

TEST(MurnConfigFormStateTest, SeedingTakesTheProfileValuesAndLeavesTheRestAtTheirDefaults) {
    models::MurnProfile murn = quintarel_testing::customMurn(11, "m11");
    murn.name = QStringLiteral("科研助手");
    murn.description = QStringLiteral("数据分析");
    murn.icon = framework::ResIcons::science;
    murn.config.autoMemory = false;
    murn.config.privacyLevel = models::PrivacyLevel::relaxed;
    const MurnConfigFormState state = MurnConfigFormState::seeded(murn);
    EXPECT_EQ(state.name, "科研助手");
    EXPECT_EQ(state.description, "数据分析");
    EXPECT_EQ(state.icon, framework::ResIcons::science);
    EXPECT_FALSE(state.autoExtract);
    EXPECT_EQ(state.privacyLevel, models::PrivacyLevel::relaxed);
    EXPECT_TRUE(state.systemPrompt.isEmpty());
    EXPECT_FALSE(state.workMode.has_value());
    EXPECT_FALSE(state.personality.has_value());
    EXPECT_EQ(state.capture, CaptureFlags{});
    EXPECT_TRUE(state.loading && state.workspacesLoading && !state.saving);

    const MurnConfigFormState none = MurnConfigFormState::seeded(std::nullopt);
    EXPECT_EQ(none.icon, framework::ResIcons::person);
    EXPECT_TRUE(none.name.isEmpty());
}

TEST(MurnConfigFormStateTest, WorkModesSetTheirFlagsAndCustomKeepsTheCurrentOnes) {
    MurnConfigFormState state;
    state.capture = {false, true, false, true, false};
    ASSERT_TRUE(state.selectWorkMode(kCustomWorkMode));
    EXPECT_EQ(state.workMode, kCustomWorkMode);
    EXPECT_EQ(state.capture, (CaptureFlags{false, true, false, true, false}));
    ASSERT_TRUE(state.selectWorkMode("research"));
    EXPECT_EQ(state.capture, (CaptureFlags{true, false, false, false, true}));
    ASSERT_TRUE(state.selectWorkMode("teaching"));
    EXPECT_EQ(state.capture, (CaptureFlags{true, false, true, false, false}));
    EXPECT_FALSE(state.selectWorkMode("holiday"));
    EXPECT_EQ(state.workMode, "teaching");
}

TEST(MurnConfigFormStateTest, TheLoadedFlagsChooseTheFirstMatchingWorkMode) {
    struct Case {
        const char* sources;
        const char* mode;
    };
    const Case cases[] = {
        {R"({})", "clinical"},
        {R"({"capture_patient_conversations":false,"capture_daily_reports":false,
             "capture_rounds_reminders":false})",
         "research"},
        {R"({"capture_patient_conversations":false,"capture_rounds_reminders":false,
             "capture_velmic_results":false})",
         "teaching"},
        {R"({"capture_daily_reports":false})", "custom"},
    };
    for (const Case& c : cases) {
        MurnConfigFormState state;
        applyCloudConfig(
            state,
            recordOf(QStringLiteral(R"({"data_sources":%1})").arg(QString::fromUtf8(c.sources))));
        EXPECT_EQ(state.workMode, QString::fromUtf8(c.mode)) << c.sources;
    }
}

TEST(MurnConfigFormStateTest, OnlyAPromptThatIsExactlyAPresetSelectsIt) {
    struct Case {
        QString prompt;
        std::optional<QString> personality;
    };
    const QList<Case> cases{
        {presetPrompt(0), personalityPresets()[0].name},
        {QStringLiteral("  ") + presetPrompt(2) + QStringLiteral("\n"),
         personalityPresets()[2].name},
        {presetPrompt(1).left(20) + QStringLiteral("另外请多用图表。"), std::nullopt},
        {QStringLiteral("你是一名精神科医生"), std::nullopt},
    };
    for (const Case& c : cases) {
        MurnConfigFormState state;
        Json document{{"system_prompt_prefix", c.prompt.toStdString()}};
        applyCloudConfig(state, recordOf(documentText(document)));
        EXPECT_EQ(state.personality, c.personality) << c.prompt.toStdString();
        EXPECT_EQ(state.systemPrompt, c.prompt);
    }
}

TEST(MurnConfigFormStateTest, PrivacyLevelsCompareWithoutCaseAndUnknownTextKeepsTheLevel) {
    struct Case {
        const char* text;
        models::PrivacyLevel level;
    };
    const Case cases[] = {{"strict", models::PrivacyLevel::strict},
                          {"STRICT", models::PrivacyLevel::strict},
                          {"Relaxed", models::PrivacyLevel::relaxed},
                          {"standard", models::PrivacyLevel::standard},
                          {"other", models::PrivacyLevel::relaxed}};
    for (const Case& c : cases) {
        MurnConfigFormState state;
        state.privacyLevel = models::PrivacyLevel::relaxed;
        applyCloudConfig(state, recordOf(documentText(Json{{"privacy_level", c.text}})));
        EXPECT_EQ(state.privacyLevel, c.level) << c.text;
    }
}

TEST(MurnConfigFormStateTest, ReadScopesLoadFromAListOrFromTwoBooleans) {
    MurnConfigFormState fromList;
    applyCloudConfig(fromList, recordOf(R"({"read_scopes":["personal","global"]})"));
    EXPECT_FALSE(fromList.organizationalKnowledge);
    EXPECT_TRUE(fromList.globalKnowledge);

    MurnConfigFormState fromObject;
    applyCloudConfig(fromObject, recordOf(R"({"read_scopes":{"organizational":false}})"));
    EXPECT_FALSE(fromObject.organizationalKnowledge);
    EXPECT_TRUE(fromObject.globalKnowledge) << "an absent key keeps the value";
}

TEST(MurnConfigFormStateTest, ADocumentThatDoesNotDecodeChangesNothing) {
    const QString bad[] = {
        QStringLiteral("[1,2]"),
        QStringLiteral("not json"),
        QStringLiteral(R"({"system_prompt_prefix":"p","memory_policy":"on"})"),
        QStringLiteral(
            R"({"system_prompt_prefix":"p","data_sources":{"capture_daily_reports":"yes"}})"),
        QStringLiteral(R"({"read_scopes":[1]})"),
    };
    for (const QString& text : bad) {
        MurnConfigFormState state;
        state.systemPrompt = QStringLiteral("kept");
        const MurnConfigFormState before = state;
        EXPECT_THROW(applyCloudConfig(state, recordOf(text)), framework::JsonDecodeError)
            << text.toStdString();
        EXPECT_EQ(state, before) << text.toStdString();
    }
}

TEST(MurnConfigFormStateTest, AnEmptyDocumentTakesOnlyTheRecordIdAndVersion) {
    MurnConfigFormState state;
    applyCloudConfig(state, recordOf(QString(), 9, 4));
    EXPECT_EQ(state.cloudConfigId, 9);
    EXPECT_EQ(state.cloudConfigVersion, 4);
    EXPECT_FALSE(state.workMode.has_value());
}

TEST(MurnConfigFormStateTest, TheMergeKeepsUnknownKeysAndWritesTheFormValues) {
    const Json stored = Json::parse(R"({"murn_id":"11","knowledge_policy":{"auto_index":false},
        "memory_policy":{"auto_extract":true,"keep_me":1,"max_memory_lines":50},
        "data_sources":{"old":true},"read_scopes":{"organizational":true,"global":true},
        "privacy_level":"strict"})");
    MurnConfigFormState state;
    state.privacyLevel = models::PrivacyLevel::relaxed;
    state.autoExtract = false;
    state.capture = {true, false, false, false, true};
    state.organizationalKnowledge = false;
    state.personality = personalityPresets()[1].name;
    state.systemPrompt = QStringLiteral("ignored for a preset");
    const Json merged = mergeConfigDocument(stored, state, QStringLiteral("gpt-x"));

    EXPECT_EQ(merged["murn_id"], "11");
    EXPECT_EQ(merged["knowledge_policy"], Json::parse(R"({"auto_index":false})"));
    EXPECT_EQ(merged["privacy_level"], "relaxed");
    EXPECT_EQ(merged["preferred_model"], "gpt-x");
    EXPECT_EQ(merged["system_prompt_prefix"], presetPrompt(1).toStdString());
    EXPECT_EQ(merged["memory_policy"],
              Json::parse(R"({"auto_extract":false,"keep_me":1,"max_memory_lines":200,
                              "update_after_session":true,"retention_days":-1})"));
    EXPECT_EQ(merged["data_sources"], Json::parse(R"({"capture_home_conversations":true,
                  "capture_patient_conversations":false,"capture_daily_reports":false,
                  "capture_rounds_reminders":false,"capture_velmic_results":true})"));
    EXPECT_EQ(merged["read_scopes"], Json::parse(R"(["personal","global"])"));
    QStringList keys;
    for (auto it = merged.begin(); it != merged.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys.first(), "murn_id") << "the stored order stays";
}

TEST(MurnConfigFormStateTest, TheMergeWritesAnEmptyPromptAsNullAndRefusesBadDocuments) {
    MurnConfigFormState state;
    state.personality = kCustomPersonality;
    state.systemPrompt = QStringLiteral("   ");
    const Json merged = mergeConfigDocument(Json::object(), state, std::nullopt);
    EXPECT_TRUE(merged["system_prompt_prefix"].is_null());
    EXPECT_TRUE(merged["preferred_model"].is_null());
    EXPECT_THROW(mergeConfigDocument(Json::array(), state, std::nullopt), framework::JsonTypeError);
    EXPECT_THROW(mergeConfigDocument(Json{{"memory_policy", "on"}}, state, std::nullopt),
                 framework::JsonTypeError);
}

TEST(MurnConfigFormStateTest, ABlankNameOrDescriptionKeepsTheProfilesOwn) {
    models::MurnProfile murn = quintarel_testing::customMurn(11, "m11");
    murn.name = QStringLiteral("旧名");
    murn.description = QStringLiteral("旧描述");
    murn.config.preferredModel = QStringLiteral("model-a");
    MurnConfigFormState state = MurnConfigFormState::seeded(murn);
    state.name = QStringLiteral("  ");
    state.description = QString();
    state.icon = framework::ResIcons::chat;
    state.autoExtract = false;
    const models::MurnProfile kept = updatedProfile(murn, state);
    EXPECT_EQ(kept.name, "旧名");
    EXPECT_EQ(kept.description, "旧描述");
    EXPECT_EQ(kept.icon, framework::ResIcons::chat);
    EXPECT_EQ(kept.config.preferredModel, "model-a");
    EXPECT_FALSE(kept.config.autoMemory);

    state.name = QStringLiteral(" 新名 ");
    state.description = QStringLiteral(" 新描述 ");
    const models::MurnProfile renamed = updatedProfile(murn, state);
    EXPECT_EQ(renamed.name, "新名");
    EXPECT_EQ(renamed.description, "新描述");
}

}  // namespace
}  // namespace quintarel
