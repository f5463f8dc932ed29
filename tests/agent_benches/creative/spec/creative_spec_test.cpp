#include "agent_benches/creative/spec/creative_spec.h"

#include <gtest/gtest.h>

#include <QFile>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/spec/creative_spec_errors.h"
#include "agent_benches/creative/spec/creative_spec_wire_codec.h"
#include "support/executable_paths.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

QByteArray golden(const char* name) {
    QFile file(testing_support::besideExecutable(CREATIVE_GOLDEN_DIR) + QLatin1Char('/') +
               QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

QString canonical(const CreativeSpec& spec) { return QString::fromUtf8(spec.canonicalJson()); }

TEST(CreativeSpecTest, WorkedExampleWritesTheGoldenCanonicalText) {
    EXPECT_EQ(workedExample().canonicalJson(), golden("worked_example_spec.json"));
}

TEST(CreativeSpecTest, OptionalMembersAreLeftOutOrWrittenAsStored) {
    CreativeSpec spec = workedExample();
    EXPECT_FALSE(canonical(spec).contains("\"subtitle\""));
    EXPECT_FALSE(canonical(spec).contains("\"intro\":"));
    spec.subtitle = QString();
    EXPECT_TRUE(canonical(spec).contains(R"("title":"睡眠情况小调查","subtitle":"","scenario")"));

    CreativeCard display = textCard("plain", "  说明  ");
    display.required = false;
    display.dims = {"a", " "};
    CreativeCard bare = textCard("bare", "无");
    const QString text = canonical(specOf({display, bare, endCard()}));
    EXPECT_TRUE(text.contains(
        R"({"cardKey":"plain","kind":"TEXT","content":"  说明  ","required":false,"dims":["a"," "]})"))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(R"({"cardKey":"bare","kind":"TEXT","content":"无","required":true})"));
}

TEST(CreativeSpecTest, SliderNumbersKeepTheirKind) {
    const struct {
        CreativeNumber min, max, step, value;
        const char* written;
    } cases[] = {
        {0, 10, 1, 5, R"("slider":{"min":0,"max":10,"step":1,"value":5,"left":"低","right":"高"})"},
        {0, 10, 0.5, 5, R"("slider":{"min":0,"max":10,"step":0.5,"value":5,"left")"},
        {0, 10, 1.0, 1.0, R"("slider":{"min":0,"max":10,"step":1.0,"value":1.0,"left")"},
        {0.0, 1e21, 1.5e-7, 0, R"("slider":{"min":0.0,"max":1e+21,"step":1.5e-7,"value":0,)"},
    };
    for (const auto& c : cases) {
        const QString text =
            canonical(specOf({sliderCard("s", "s", c.min, c.max, c.step, c.value), endCard()}));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.written))) << text.toStdString();
    }
}

TEST(CreativeSpecTest, EveryKindWritesItsWireName) {
    const struct {
        CreativeCardKind kind;
        const char* wire;
        const char* text;
    } cases[] = {
        {CreativeCardKind::text, "TEXT", "CreativeCardKind.text"},
        {CreativeCardKind::singleSelect, "SINGLE_SELECT", "CreativeCardKind.singleSelect"},
        {CreativeCardKind::multiSelect, "MULTI_SELECT", "CreativeCardKind.multiSelect"},
        {CreativeCardKind::input, "INPUT", "CreativeCardKind.input"},
        {CreativeCardKind::slider, "SLIDER", "CreativeCardKind.slider"},
        {CreativeCardKind::dateTime, "DATE_TIME", "CreativeCardKind.dateTime"},
        {CreativeCardKind::image, "IMAGE", "CreativeCardKind.image"},
        {CreativeCardKind::end, "END", "CreativeCardKind.end"},
    };
    for (const auto& c : cases) {
        CreativeCard card = textCard("k", "c");
        card.kind = c.kind;
        EXPECT_TRUE(canonical(specOf({card}))
                        .contains(QStringLiteral(R"("kind":"%1")").arg(QLatin1String(c.wire))));
        EXPECT_EQ(creativeCardKindText(c.kind), QLatin1String(c.text));
        EXPECT_EQ(creativeCardKindFromWire(QLatin1String(c.wire)), c.kind);
    }
}

TEST(CreativeSpecTest, EqualValuesGiveIdenticalTextAndRoundTrip) {
    const CreativeSpec first = everyInteractiveKind();
    const CreativeSpec second = everyInteractiveKind();
    EXPECT_NE(first.cards[0], second.cards[0]);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.canonicalJson(), second.canonicalJson());

    CreativeSpec full = everyInteractiveKind();
    full.subtitle = QStringLiteral("副标题");
    full.intro = QStringLiteral("引言\n\"引号\"");
    full.cards.insert(1, std::make_shared<const CreativeCard>(imageCard("picture")));
    const CreativeSpec decoded = CreativeSpecWireCodec::decodeJson(full.canonicalJson());
    EXPECT_EQ(decoded, full);
    EXPECT_EQ(decoded.canonicalJson(), full.canonicalJson());
}

TEST(CreativeNumberTest, ComparesByValueAcrossKinds) {
    EXPECT_EQ(CreativeNumber(1), CreativeNumber(1.0));
    EXPECT_LT(CreativeNumber(1), CreativeNumber(1.5));
    EXPECT_GT(CreativeNumber(-1), CreativeNumber(-1.5));
    EXPECT_LT(CreativeNumber(0.5), CreativeNumber(1));
    // 2^53 + 1 has no double; the integer must not compare equal to the rounded real.
    EXPECT_NE(CreativeNumber(qint64(9007199254740993)), CreativeNumber(9007199254740992.0));
    EXPECT_GT(CreativeNumber(qint64(9007199254740993)), CreativeNumber(9007199254740992.0));
    EXPECT_LT(CreativeNumber(std::numeric_limits<qint64>::max()), CreativeNumber(1e19));
    EXPECT_TRUE(CreativeNumber(1.0).toJson().is_number_float());
    EXPECT_TRUE(CreativeNumber(1).toJson().is_number_integer());
}

// A card object inside an otherwise valid document.
QByteArray documentWith(const QByteArray& card, const QByteArray& topLevel = {}) {
    return R"({"version":"creative-spec/v1","title":"  调查  ","scenario":"research",)"
           R"("intent":"collect",)" +
           topLevel + R"("cards":[)" + card +
           R"(],"safety":{"riskLevel":"LOW","requiresReview":false,)"
           R"("requiresHumanEscalation":false}})";
}

const QByteArray kPlainCard = R"({"cardKey":"a","kind":"TEXT","content":"x"})";

TEST(CreativeSpecWireCodecTest, LenientMembersReadAsThePartSays) {
    const auto decodeCard = [](const QByteArray& card) {
        return *CreativeSpecWireCodec::decodeJson(documentWith(card)).cards[0];
    };
    const auto minutes = [](const QByteArray& member) {
        return CreativeSpecWireCodec::decodeJson(documentWith(kPlainCard, member)).estimatedMinutes;
    };
    EXPECT_EQ(minutes(""), 1);
    EXPECT_EQ(minutes(R"("estimatedMinutes":null,)"), 1);
    EXPECT_EQ(minutes(R"("estimatedMinutes":0,)"), 0);
    EXPECT_EQ(minutes(R"("estimatedMinutes":-4,)"), -4);
    EXPECT_EQ(minutes(R"("estimatedMinutes":3.9,)"), 3);
    EXPECT_EQ(minutes(R"("estimatedMinutes":-2.7,)"), -2);

    EXPECT_TRUE(decodeCard(kPlainCard).required);
    EXPECT_TRUE(
        decodeCard(R"({"cardKey":"a","kind":"TEXT","content":"x","required":"false"})").required);
    EXPECT_FALSE(
        decodeCard(R"({"cardKey":"a","kind":"TEXT","content":"x","required":false})").required);

    EXPECT_TRUE(decodeCard(kPlainCard).options.isEmpty());
    EXPECT_TRUE(decodeCard(R"({"cardKey":"a","kind":"TEXT","content":"x","options":{}})")
                    .options.isEmpty());
    const CreativeCard withOption = decodeCard(
        R"({"cardKey":"a","kind":"TEXT","content":"x","options":[{"text":"A","value":"a"}]})");
    ASSERT_EQ(withOption.options.size(), 1);
    EXPECT_EQ(withOption.options[0], (CreativeOption{"A", "a", "common"}));

    EXPECT_TRUE(
        decodeCard(R"({"cardKey":"a","kind":"TEXT","content":"x","dims":"x"})").dims.isEmpty());
    EXPECT_TRUE(decodeCard(R"({"cardKey":"a","kind":"TEXT","content":"x","resourceLocks":null})")
                    .resourceLocks.isEmpty());

    const CreativeSpec spec = CreativeSpecWireCodec::decodeJson(documentWith(kPlainCard));
    EXPECT_EQ(spec.title, "  调查  ");
    EXPECT_FALSE(spec.subtitle.has_value());

    const CreativeCard slider = decodeCard(
        R"({"cardKey":"a","kind":"SLIDER","content":"x","slider":{"min":0,"max":1.0,"step":0.1,)"
        R"("value":18446744073709551615,"left":"l","right":"r"},"datePicker":{"dateType":2.9,)"
        R"("showType":1}})");
    EXPECT_TRUE(slider.slider->min.isInteger());
    EXPECT_FALSE(slider.slider->max.isInteger());
    EXPECT_FALSE(slider.slider->value.isInteger());
    EXPECT_EQ(slider.datePicker, (CreativeDatePicker{2, 1}));
}

enum class Refusal { format, type };

TEST(CreativeSpecWireCodecTest, RefusesWithFormatOrTypeErrors) {
    const struct {
        QByteArray text;
        Refusal refusal;
    } cases[] = {
        {"{not json", Refusal::format},
        {"[1]", Refusal::format},
        {documentWith(kPlainCard).replace("creative-spec/v1", "creative-spec/v2"), Refusal::format},
        {documentWith(kPlainCard).replace(R"("cards":[)", R"("cards":{"a":)").replace("],", "},"),
         Refusal::format},
        {documentWith(kPlainCard).replace("  调查  ", "   "), Refusal::format},
        {documentWith(kPlainCard).replace(R"("intent":"collect",)", ""), Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"text","content":"x"})"), Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"singleSelect","content":"x"})"), Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT"})"), Refusal::format},
        {documentWith(R"({"cardKey":1,"kind":"TEXT","content":"x"})"), Refusal::format},
        {documentWith(R"("a")"), Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","resourceLocks":{}})"),
         Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","resourceLocks":[{}]})"),
         Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","options":[{"text":"A"}]})"),
         Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","slider":{"min":"0","max":1,)"
                      R"("step":1,"value":0,"left":"l","right":"r"}})"),
         Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","datePicker":[]})"),
         Refusal::format},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","assetRef":{"assetId":"a"}})"),
         Refusal::format},
        {documentWith(kPlainCard).replace(R"("riskLevel":"LOW",)", ""), Refusal::format},
        {documentWith(kPlainCard).replace(R"("requiresReview":false)", R"("requiresReview":0)"),
         Refusal::format},
        {documentWith(kPlainCard, R"("subtitle":5,)"), Refusal::type},
        {documentWith(kPlainCard, R"("estimatedMinutes":"3",)"), Refusal::type},
        {documentWith(kPlainCard, R"("estimatedMinutes":1e300,)"), Refusal::type},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","dims":["x",1]})"),
         Refusal::type},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","dataKey":[]})"),
         Refusal::type},
        {documentWith(R"({"cardKey":"a","kind":"TEXT","content":"x","options":[{"text":"A",)"
                      R"("value":"a","action":7}]})"),
         Refusal::type},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.refusal == Refusal::format) {
            EXPECT_THROW(CreativeSpecWireCodec::decodeJson(c.text), CreativeSpecFormatError);
        } else {
            EXPECT_THROW(CreativeSpecWireCodec::decodeJson(c.text), CreativeSpecTypeError);
        }
    }
    try {
        CreativeSpecWireCodec::decodeJson(documentWith(kPlainCard).replace("LOW", "LOW\""));
        ADD_FAILURE() << "decoded";
    } catch (const CreativeSpecFormatError& e) {
        EXPECT_STRNE(e.what(), "") << "a syntax error carries the parser's message";
    }
}

}  // namespace
}  // namespace agent_benches
