#include "agent_benches/creative/spec/creative_bench_validator.h"

#include <gtest/gtest.h>

#include <functional>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/spec/creative_spec.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

QStringList issuesOf(const CreativeSpec& spec) {
    QStringList out;
    for (const CreativeBenchValidationIssue& issue : CreativeBenchValidator().validate(spec)) {
        EXPECT_EQ(issue.severity, CreativeBenchIssueSeverity::error);
        out.append(issue.code + QLatin1Char('@') + issue.path);
    }
    return out;
}

CreativeCard with(CreativeCard card, const std::function<void(CreativeCard&)>& change) {
    change(card);
    return card;
}

CreativeSpec safety(const QString& level, bool escalation) {
    CreativeSpec spec = workedExample();
    spec.safety = {level, true, escalation};
    return spec;
}

CreativeSpec keyed(const QString& key) {
    return specOf({textCard(key, "说明"), selectCard("q", "q", 2), endCard()});
}

CreativeSpec repeated(CreativeCard card, int times, QList<CreativeCard> tail = {endCard()}) {
    QList<CreativeCard> cards;
    for (int i = 0; i < times; ++i) {
        CreativeCard copy = card;
        copy.cardKey = QStringLiteral("c%1").arg(i);
        copy.dataKey = QStringLiteral("d%1").arg(i);
        cards.append(copy);
    }
    return specOf(cards + tail);
}

const CreativeCard kSlider = sliderCard("s", "s", 0, 10, 0.5, 10);

TEST(CreativeBenchValidatorTest, EachRuleRaisesItsCodeAtItsPath) {
    const CreativeResourceLock zareveLock{"zareve", "kb-1", "2", "d"};
    const struct {
        const char* name;
        CreativeSpec spec;
        QStringList issues;
    } cases[] = {
        {"valid worked example", workedExample(), {}},
        {"valid with every kind", everyInteractiveKind(), {}},
        {"valid with an image", specOf({imageCard("pic"), selectCard("q", "q", 1), endCard()}), {}},
        {"no cards",
         specOf({}),
         {"cards_invalid@cards", "interactive_card_count_invalid@cards",
          "end_count_invalid@cards"}},
        {"40 Chinese characters", workedExampleTitled(QString(40, QChar(0x7761))), {}},
        {"41 Chinese characters",
         workedExampleTitled(QString(41, QChar(0x7761))),
         {"title_invalid@title"}},
        {"40 code points beyond the BMP",
         workedExampleTitled(QString::fromUcs4(U"😀").repeated(40)),
         {}},
        {"title of two spaces", workedExampleTitled("  "), {"title_invalid@title"}},
        {"risk in lower case",
         safety("crisis", false),
         {"safety_risk_level_invalid@safety.riskLevel", "safety_escalation_required@safety"}},
        {"high risk", safety("HIGH", false), {}},
        {"escalation at low risk", safety("LOW", true), {"safety_escalation_required@safety"}},
        {"one-letter key", keyed("a"), {}},
        {"64-character key", keyed("a" + QString("b9_.-").repeated(12) + "xyz"), {}},
        {"key with an upper-case letter", keyed("aB"), {"card_key_invalid@cards[0].cardKey"}},
        {"key beginning with a digit", keyed("1a"), {"card_key_invalid@cards[0].cardKey"}},
        {"empty key", keyed(""), {"card_key_invalid@cards[0].cardKey"}},
        {"key with a letter beyond ASCII", keyed("aé"), {"card_key_invalid@cards[0].cardKey"}},
        {"key ending in a line break", keyed("a\n"), {"card_key_invalid@cards[0].cardKey"}},
        {"65-character key",
         keyed("a" + QString(64, QLatin1Char('b'))),
         {"card_key_invalid@cards[0].cardKey"}},
        {"repeated key",
         specOf({textCard("same", "说明"), selectCard("same", "q", 2), endCard()}),
         {"card_key_invalid@cards[1].cardKey"}},
        {"blank content",
         specOf({textCard("t", " \n"), selectCard("q", "q", 2), endCard()}),
         {"content_invalid@cards[0].content"}},
        {"data keys apart only by spaces",
         specOf({selectCard("a", "mood", 2), selectCard("b", " mood ", 2), endCard()}),
         {"data_key_invalid@cards[1].dataKey"}},
        {"interactive card without a data key",
         specOf({with(selectCard("a", "", 2), [](auto& c) { c.dataKey.reset(); }), endCard()}),
         {"data_key_invalid@cards[0].dataKey"}},
        {"text card with any data key",
         specOf({with(textCard("t", "说明"), [](auto& c) { c.dataKey = "q"; }),
                 selectCard("q", "q", 2), endCard()}),
         {}},
        {"end card first",
         specOf({endCard(), selectCard("q", "q", 2)}),
         {"end_not_terminal@cards[0].kind"}},
        {"two end cards",
         specOf({selectCard("q", "q", 2), with(endCard(), [](auto& c) { c.cardKey = "end0"; }),
                 endCard()}),
         {"end_not_terminal@cards[1].kind", "end_count_invalid@cards"}},
        {"12 options", specOf({selectCard("q", "q", 12), endCard()}), {}},
        {"13 options",
         specOf({selectCard("q", "q", 13), endCard()}),
         {"select_options_invalid@cards[0].options"}},
        {"no options",
         specOf({selectCard("q", "q", 0, true), endCard()}),
         {"select_options_invalid@cards[0].options"}},
        {"an option with another action",
         specOf({with(selectCard("q", "q", 2), [](auto& c) { c.options[1].action = "jump"; }),
                 endCard()}),
         {"select_options_invalid@cards[0].options"}},
        {"an option with a blank value",
         specOf(
             {with(selectCard("q", "q", 2), [](auto& c) { c.options[0].value = " "; }), endCard()}),
         {"select_options_invalid@cards[0].options"}},
        {"slider at its max", specOf({kSlider, endCard()}), {}},
        {"slider above its max",
         specOf({with(kSlider, [](auto& c) { c.slider->value = 10.5; }), endCard()}),
         {"slider_invalid@cards[0].slider"}},
        {"slider with max equal to min",
         specOf({with(kSlider, [](auto& c) { c.slider->max = 0.0; }), endCard()}),
         {"slider_invalid@cards[0].slider"}},
        {"slider with step 0",
         specOf({with(kSlider, [](auto& c) { c.slider->step = 0; }), endCard()}),
         {"slider_invalid@cards[0].slider"}},
        {"slider missing",
         specOf({with(kSlider, [](auto& c) { c.slider.reset(); }), endCard()}),
         {"slider_invalid@cards[0].slider"}},
        {"date type 4",
         specOf({with(dateCard("d", "d"), [](auto& c) { c.datePicker->dateType = 4; }), endCard()}),
         {"date_picker_invalid@cards[0].datePicker"}},
        {"show type 3",
         specOf({with(dateCard("d", "d"), [](auto& c) { c.datePicker->showType = 3; }), endCard()}),
         {"date_picker_invalid@cards[0].datePicker"}},
        {"lock from an unknown source",
         specOf({with(textCard("t", "说明"),
                      [](auto& c) {
                          c.resourceLocks = {{"web", "x", "1", "d"}};
                      }),
                 selectCard("q", "q", 2), endCard()}),
         {"resource_lock_invalid@cards[0].resourceLocks"}},
        {"lock with a blank revision",
         specOf({with(textCard("t", "说明"),
                      [](auto& c) {
                          c.resourceLocks = {{"zareve", "x", " ", "d"}};
                      }),
                 selectCard("q", "q", 2), endCard()}),
         {"resource_lock_invalid@cards[0].resourceLocks"}},
        {"image with two matching locks",
         specOf(
             {with(imageCard("pic"), [](auto& c) { c.resourceLocks.append(c.resourceLocks[0]); }),
              selectCard("q", "q", 2), endCard()}),
         {"image_resource_lock_mismatch@cards[0].resourceLocks"}},
        {"image with a further lock",
         specOf({with(imageCard("pic"), [&](auto& c) { c.resourceLocks.append(zareveLock); }),
                 selectCard("q", "q", 2), endCard()}),
         {"image_resource_lock_mismatch@cards[0].resourceLocks"}},
        {"image without its lock",
         specOf({with(imageCard("pic"), [](auto& c) { c.resourceLocks.clear(); }),
                 selectCard("q", "q", 2), endCard()}),
         {"image_resource_lock_mismatch@cards[0].resourceLocks"}},
        {"image without alternative text",
         specOf({with(imageCard("pic"), [](auto& c) { c.altText.reset(); }),
                 selectCard("q", "q", 2), endCard()}),
         {"image_asset_ref_invalid@cards[0].assetRef"}},
        {"image of another media type",
         specOf({with(imageCard("pic"), [](auto& c) { c.assetRef->mediaType = "Image/png"; }),
                 selectCard("q", "q", 2), endCard()}),
         {"image_asset_ref_invalid@cards[0].assetRef"}},
        {"image with a short digest",
         specOf({with(imageCard("pic"), [](auto& c) { c.assetRef->digest.chop(1); }),
                 selectCard("q", "q", 2), endCard()}),
         {"image_asset_ref_invalid@cards[0].assetRef"}},
        {"nine sliders", repeated(kSlider, 9), {"interactive_card_count_invalid@cards"}},
        {"four inputs among eight",
         repeated(inputCard("i", "i"), 4,
                  {kSlider, selectCard("a", "a", 1), selectCard("b", "b", 1), dateCard("d", "d"),
                   endCard()}),
         {"input_card_count_invalid@cards"}},
        {"65 cards",
         repeated(textCard("t", "说明"), 63, {selectCard("q", "q", 1), endCard()}),
         {"cards_invalid@cards"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(issuesOf(c.spec), c.issues) << c.name;
    }
}

TEST(CreativeBenchValidatorTest, SeverityHasItsTextForm) {
    EXPECT_EQ(creativeIssueSeverityText(CreativeBenchIssueSeverity::error),
              "CreativeBenchIssueSeverity.error");
}

}  // namespace
}  // namespace agent_benches
