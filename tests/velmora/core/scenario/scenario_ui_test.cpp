#include "velmora/core/scenario/models/scenario_ui.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"

namespace {

using framework::Json;
using velmora::ScenarioUiActionSpec;
using velmora::ScenarioUiActionStyle;
using velmora::ScenarioUiFieldSpec;
using velmora::ScenarioUiFieldType;
using velmora::ScenarioUiKind;
using velmora::ScenarioUiSpec;
using velmora::ScenarioUiStyleSpec;

TEST(ScenarioUiSpecTest, KindFallsBackToTypeOnlyWhenKindIsAbsent) {
    EXPECT_EQ(ScenarioUiSpec::fromJson(Json{{"type", "Table"}}).kind, ScenarioUiKind::table);
    EXPECT_EQ(ScenarioUiSpec::fromJson(Json{{"kind", ""}, {"type", "form"}}).kind,
              ScenarioUiKind::panel);
    EXPECT_EQ(ScenarioUiSpec::fromJson(Json{{"kind", nullptr}, {"type", "form"}}).kind,
              ScenarioUiKind::form);
    EXPECT_EQ(ScenarioUiSpec::fromJson(Json{{"kind", " card"}}).kind, ScenarioUiKind::panel);
}

TEST(ScenarioUiSpecTest, ANonMapGivesTheDefaults) {
    for (const Json& value : {Json(nullptr), Json("x"), Json::array({1})}) {
        EXPECT_EQ(ScenarioUiSpec::fromJson(value), ScenarioUiSpec{});
        const auto field = ScenarioUiFieldSpec::fromJson(value);
        EXPECT_EQ(field.key, QStringLiteral("value"));
        EXPECT_EQ(field.type, ScenarioUiFieldType::autoType);
        const auto action = ScenarioUiActionSpec::fromJson(value);
        EXPECT_EQ(action.id, QStringLiteral("action"));
        EXPECT_EQ(action.label, QStringLiteral("Action"));
        EXPECT_EQ(action.style, ScenarioUiActionStyle::secondary);
    }
    EXPECT_EQ(ScenarioUiSpec{}.toJson(), (Json{{"kind", "panel"}}));
}

TEST(ScenarioUiSpecTest, FieldKeysAndValuesAreCoercedLeniently) {
    EXPECT_EQ(ScenarioUiFieldSpec::fromJson(Json{{"name", 7}}).key, QStringLiteral("7"));
    EXPECT_EQ(ScenarioUiFieldSpec::fromJson(Json{{"key", ""}, {"name", "n"}}).key, QString());
    EXPECT_EQ(ScenarioUiFieldSpec::fromJson(Json::object()).key, QStringLiteral("value"));

    struct MaxLinesCase {
        Json value;
        std::optional<qint64> expected;
    };
    for (const auto& [value, expected] :
         {MaxLinesCase{"12", 12}, MaxLinesCase{3.9, 3}, MaxLinesCase{"many", std::nullopt}}) {
        EXPECT_EQ(ScenarioUiFieldSpec::fromJson(Json{{"maxLines", value}}).maxLines, expected)
            << value.dump();
    }

    struct OptionsCase {
        Json value;
        QList<QString> expected;
    };
    for (const auto& [value, expected] :
         {OptionsCase{"  yes  ", {QStringLiteral("yes")}},
          OptionsCase{Json::array({"a", nullptr, 2}), {QStringLiteral("a"), QStringLiteral("2")}},
          OptionsCase{"   ", {}}}) {
        EXPECT_EQ(ScenarioUiFieldSpec::fromJson(Json{{"options", value}}).options, expected)
            << value.dump();
    }

    const auto field = ScenarioUiFieldSpec::fromJson(
        Json{{"key", "k"}, {"type", "BOOL"}, {"path", "$.a"}, {"bind", "$.b"}});
    EXPECT_EQ(field.type, ScenarioUiFieldType::boolean);
    EXPECT_EQ(field.valuePath, QStringLiteral("$.a"));
    EXPECT_EQ(field.toJson(), (Json{{"key", "k"}, {"type", "boolean"}, {"valuePath", "$.a"}}));
}

TEST(ScenarioUiSpecTest, ASingleFieldMapCountsAsAListOfOne) {
    const auto spec = ScenarioUiSpec::fromJson(
        Json{{"fields", Json{{"key", "only"}}}, {"actions", Json::array({"x", Json::object()})}});
    ASSERT_EQ(spec.fields.size(), 1);
    EXPECT_EQ(spec.fields[0].key, QStringLiteral("only"));
    ASSERT_EQ(spec.actions.size(), 2);
    EXPECT_EQ(spec.actions[0].id, QStringLiteral("action"));
}

TEST(ScenarioUiSpecTest, StrictFlagsRefuseNonBooleans) {
    EXPECT_THROW(ScenarioUiSpec::fromJson(Json{{"compact", "true"}}), framework::JsonTypeError);
    EXPECT_THROW(ScenarioUiSpec::fromJson(Json{{"showRawJson", 1}}), framework::JsonTypeError);
    EXPECT_THROW(ScenarioUiSpec::fromJson(Json{{"fields", {{{"required", "yes"}}}}}),
                 framework::JsonTypeError);
    EXPECT_THROW(ScenarioUiSpec::fromJson(Json{{"actions", {{{"primary", 0}}}}}),
                 framework::JsonTypeError);
    EXPECT_NO_THROW(ScenarioUiActionSpec::fromJson(Json{{"confirm", "yes"}}));
}

TEST(ScenarioUiSpecTest, ActionsReadTheirAliasesAndWriteTheCanonicalKeys) {
    EXPECT_FALSE(ScenarioUiActionSpec::fromJson(Json{{"confirm", "true"}}).confirmBeforeRun);
    const auto confirmed = ScenarioUiActionSpec::fromJson(Json{{"confirm", true}});
    EXPECT_TRUE(confirmed.confirmBeforeRun);
    EXPECT_EQ(confirmed.toJson().value("confirmBeforeRun", false), true);

    const auto action = ScenarioUiActionSpec::fromJson(
        Json{{"name", "go"}, {"to", "next"}, {"target", "other"}, {"style", "DANGER"}});
    EXPECT_EQ(action.id, QStringLiteral("go"));
    EXPECT_EQ(action.label, QStringLiteral("go"));
    EXPECT_EQ(action.style, ScenarioUiActionStyle::destructive);
    EXPECT_EQ(action.toJson(),
              (Json{{"id", "go"}, {"label", "go"}, {"target", "next"}, {"style", "destructive"}}));

    for (const char* word : {"warning", "", "Primary "}) {
        EXPECT_EQ(ScenarioUiActionSpec::fromJson(Json{{"style", word}}).style,
                  ScenarioUiActionStyle::secondary)
            << word;
    }
    EXPECT_EQ(ScenarioUiActionSpec::fromJson(Json{{"style", "Ghost"}}).style,
              ScenarioUiActionStyle::ghost);
}

TEST(ScenarioUiSpecTest, RendererKeyIsTheTrimmedRendererElseTheKindName) {
    const auto blank = ScenarioUiSpec::fromJson(Json{{"kind", "markdown"}, {"renderer", "   "}});
    EXPECT_FALSE(blank.hasCustomRenderer());
    EXPECT_EQ(blank.rendererKey(), QStringLiteral("markdown"));
    const auto named = ScenarioUiSpec::fromJson(Json{{"widget", "  timeline "}});
    EXPECT_TRUE(named.hasCustomRenderer());
    EXPECT_EQ(named.rendererKey(), QStringLiteral("timeline"));
}

TEST(ScenarioUiSpecTest, StyleReadsItsThemeAndIgnoresTopLevelWordsBesideIt) {
    const auto themed =
        ScenarioUiStyleSpec::fromJson(Json{{"theme", {{"name", "clinic"}, {"density", "compact"}}},
                                           {"preset", "ignored"},
                                           {"variants", {{"size", 2}, {"tone", nullptr}}}});
    EXPECT_EQ(themed.preset, QStringLiteral("clinic"));
    EXPECT_EQ(themed.density, QStringLiteral("compact"));
    EXPECT_EQ(themed.variants.value(QStringLiteral("size")), QStringLiteral("2"));
    EXPECT_EQ(themed.variants.value(QStringLiteral("tone")), QStringLiteral("null"));

    const auto emptyTheme =
        ScenarioUiStyleSpec::fromJson(Json{{"theme", Json::object()}, {"preset", "p"}});
    EXPECT_TRUE(emptyTheme.isEmpty());
    EXPECT_EQ(emptyTheme.toJson(), Json::object());

    const auto bare = ScenarioUiStyleSpec::fromJson(Json{{"preset", "p"}, {"accent", "teal"}});
    EXPECT_EQ(bare.preset, QStringLiteral("p"));
    EXPECT_EQ(bare.toJson(), (Json{{"theme", {{"preset", "p"}, {"accent", "teal"}}}}));
}

TEST(ScenarioUiSpecTest, TopLevelMetadataIsWrittenTwiceAndReadsBackTheSame) {
    const auto spec = ScenarioUiSpec::fromJson(Json{{"kind", "card"},
                                                    {"title", "T"},
                                                    {"metadata", {{"rules", {{"a", 1}}}}},
                                                    {"compact", true},
                                                    {"fields", {{{"key", "k"}}}}});
    const Json written = spec.toJson();
    EXPECT_EQ(written.dump(),
              R"({"kind":"card","title":"T","theme":{"metadata":{"rules":{"a":1}}},)"
              R"("compact":true,"fields":[{"key":"k","type":"auto"}],)"
              R"("metadata":{"rules":{"a":1}}})");
    EXPECT_EQ(ScenarioUiSpec::fromJson(written), spec);
}

}  // namespace
