// The node records' codecs: each case decodes a JSON object with one record class and pins the
// exact encoding (key order, defaults, nulls, reals), or expects the decoding to fail.
#include <gtest/gtest.h>

#include <functional>

#include "models/json_literal.h"
#include "models/nodes/arithmetic_node_data.h"
#include "models/nodes/breath_stage_data.h"
#include "models/nodes/dim_settle_quiz_item_data.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/navigation_node_data.h"
#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_node_data.h"
#include "models/nodes/quiz_question_data.h"
#include "models/nodes/settle_node_data.h"

namespace {

using framework::Json;
using models_test::j;

using Codec = std::function<Json(const Json&)>;
template <class R>
Codec codec() {
    return [](const Json& json) { return R::fromJson(json).toJson(); };
}

struct RoundTrip {
    const char* name;
    Codec recode;
    const char* input;
    const char* encoded;  // nullptr: decoding fails with JsonTypeError
};

constexpr const char* kRadio =
    R"({"text": "q", "nodeId": 9, "nodeType": 209, "jsonId": 4, "dimId": "A",
        "options": [{"nodeId": 1, "text": "否", "score": 0}]})";
constexpr const char* kRadioWithGuide =
    R"({"text": "q", "nodeId": 9, "nodeType": 208, "key": "k", "jsonId": 4, "dimId": "A",
        "guidelines": "g", "options": []})";

const RoundTrip kCases[] = {
    {"text step ignores marks", codec<models::TextNodeData>(),
     R"({"text": "Hi", "nodeId": 5, "nodeType": 142, "marks": [{"type": 1, "text": "x"}]})",
     R"({"text":"Hi","nodeId":5,"nodeType":142})"},
    {"start defaults", codec<models::StartNodeData>(),
     R"({"text": "", "nodeId": 1, "nodeType": 115})",
     R"({"text":"","nodeId":1,"nodeType":115,"theme":1,"executeMode":1})"},
    {"input with base keys only", codec<models::InputNodeData>(),
     R"({"text": "说说", "nodeId": 3, "nodeType": 201})",
     R"({"text":"说说","nodeId":3,"nodeType":201,"inputType":null,"responsive":null,)"
     R"("placeholder":null,"action":null,"key":null,"max":null,"maxLines":null,"options":null,)"
     R"("dims":null,"supports":null,"scannerAble":false,"required":true})"},
    {"select without style", codec<models::SelectNodeData>(),
     R"({"text": "s", "nodeId": 1, "nodeType": 200, "key": "k", "max": 1, "options": []})",
     nullptr},
    {"slider reals", codec<models::SliderNodeData>(),
     R"({"text": "s", "nodeId": 1, "nodeType": 206, "sliderType": 1, "max": 10, "min": 0,
         "left": "低", "right": "高", "step": 1.5, "key": "k", "value": 3, "start": 0, "end": 10})",
     R"({"text":"s","nodeId":1,"nodeType":206,"sliderType":1,"max":10.0,"min":0.0,"left":"低",)"
     R"("right":"高","step":1,"key":"k","value":3.0,"start":0.0,"end":10.0})"},
    {"date type truncates", codec<models::DatepickerNodeData>(),
     R"({"text": "d", "nodeId": 1, "nodeType": 204, "dateType": 2.7, "showType": 1, "key": "k"})",
     R"({"text":"d","nodeId":1,"nodeType":204,"dateType":2,"showType":1,"key":"k"})"},
    {"radio defaults", codec<models::QuizRadioNodeData>(), kRadio,
     R"({"text":"q","nodeId":9,"nodeType":209,"key":"","jsonId":4,"dimId":"A","guidelines":null,)"
     R"("options":[{"nodeId":1,"text":"否","score":0.0,"index":0}]})"},
    {"radio and select alike", codec<models::QuizRadioNodeData>(), kRadioWithGuide,
     R"({"text":"q","nodeId":9,"nodeType":208,"key":"k","jsonId":4,"dimId":"A","guidelines":"g",)"
     R"("options":[]})"},
    {"select alike", codec<models::QuizSelectNodeData>(), kRadioWithGuide,
     R"({"text":"q","nodeId":9,"nodeType":208,"key":"k","jsonId":4,"dimId":"A","guidelines":"g",)"
     R"("options":[]})"},
    {"select needs guidelines", codec<models::QuizSelectNodeData>(), kRadio, nullptr},
    {"radio with a bad choice", codec<models::QuizRadioNodeData>(),
     R"({"text": "q", "nodeId": 9, "nodeType": 209, "jsonId": 4, "dimId": "A",
         "options": [{"nodeId": 1, "text": "否"}]})",
     nullptr},
    {"quiz slider", codec<models::QuizSliderNodeData>(),
     R"({"text": "s", "nodeId": 2, "nodeType": 207, "jsonId": 1, "dimId": "D", "max": 5, "min": 1,
         "left": "l", "right": "r", "coe": 1.5, "step": 1, "value": 3})",
     R"({"text":"s","nodeId":2,"nodeType":207,"key":"","jsonId":1,"dimId":"D","guidelines":null,)"
     R"("max":5.0,"min":1.0,"left":"l","right":"r","coe":1,"step":1,"value":3.0})"},
    {"fill absent optionals", codec<models::QuizFillNodeData>(),
     R"({"text": "f", "nodeId": 3, "nodeType": 213, "jsonId": 1, "dimId": "D", "options": []})",
     R"({"text":"f","nodeId":3,"nodeType":213,"jsonId":1,"dimId":"D","guidelines":null,)"
     R"("options":[],"score":null,"referenceText":null,"max":null,"maxLines":null})"},
    {"arithmetic with marks", codec<models::ArithmeticNodeData>(),
     R"({"text": "a", "nodeId": 4, "nodeType": 212, "left": {"start": 1, "end": 9},
         "right": {"start": 2, "end": 3}, "operator": 4, "totalTimer": 5, "totalSeconds": 60,
         "perSeconds": 10, "marks": [{"type": 1, "text": "in"}, {"type": 2, "text": "out"}]})",
     R"({"text":"a","nodeId":4,"nodeType":212,"marks":[{"type":1,"text":"in","value":null,)"
     R"("timestamp":0,"nodeType":0},{"type":2,"text":"out","value":null,"timestamp":0,)"
     R"("nodeType":0}],"left":{"start":1,"end":9},"right":{"start":2,"end":3},"operator":4,)"
     R"("totalTimer":5,"totalSeconds":60,"perSeconds":10})"},
    {"arithmetic without marks", codec<models::ArithmeticNodeData>(),
     R"({"text": "a", "nodeId": 4, "nodeType": 212, "left": {"start": 1, "end": 9},
         "right": {"start": 2, "end": 3}, "operator": 1, "totalTimer": 5, "totalSeconds": 60,
         "perSeconds": 10})",
     R"({"text":"a","nodeId":4,"nodeType":212,"marks":[],"left":{"start":1,"end":9},)"
     R"("right":{"start":2,"end":3},"operator":1,"totalTimer":5,"totalSeconds":60,"perSeconds":10})"},
    {"arithmetic left not an object", codec<models::ArithmeticNodeData>(),
     R"({"text": "a", "nodeId": 4, "nodeType": 212, "left": 3, "right": {"start": 2, "end": 3},
         "operator": 1, "totalTimer": 5, "totalSeconds": 60, "perSeconds": 10})",
     nullptr},
    {"explain item defaults", codec<models::QuizExplainItemData>(),
     R"({"originalTotal": 40, "settleType": 1, "dimId": "d1", "score": 87.6})",
     R"({"explain":"","originalTotal":40,"original":0,"result":"","dimId":"d1","score":87,)"
     R"("text":"","testTotal":null,"value":null,"settleType":1,"addition":null})"},
    {"explain item without originalTotal", codec<models::QuizExplainItemData>(),
     R"({"settleType": 1, "dimId": "d1"})", nullptr},
    {"settle node null score bar", codec<models::QuizSettleNodeData>(),
     R"({"text": "s", "nodeId": 6, "nodeType": 308, "dims": [], "showScoreBar": null})",
     R"({"text":"s","nodeId":6,"nodeType":308,"dims":[],"showScoreBar":false})"},
    {"dims report without options", codec<models::DimsReportNodeData>(),
     R"({"text": "r", "nodeId": 7, "nodeType": 351, "jsonId": 3, "img": "", "dims": []})",
     R"({"text":"r","nodeId":7,"nodeType":351,"jsonId":3,"img":"","dims":[],"options":null})"},
    {"dims report without img", codec<models::DimsReportNodeData>(),
     R"({"text": "r", "nodeId": 7, "nodeType": 351, "jsonId": 3, "dims": []})", nullptr},
    {"psy report", codec<models::PsyReportNodeData>(),
     R"({"text": "p", "nodeId": 8, "nodeType": 469, "reportType": 2, "duration": 300})",
     R"({"text":"p","nodeId":8,"nodeType":469,"reportType":2,"duration":300,"options":null})"},
    {"dim settle item", codec<models::DimSettleQuizItemData>(),
     R"({"result": "r", "explain": "e", "text": "t", "dimId": "d", "score": 3.2, "value": 1})",
     R"({"result":"r","explain":"e","text":"t","dimId":"d","score":3,"value":1})"},
    {"answer absent optionals", codec<models::NextQuizData>(),
     R"({"nodeId": 7, "dimId": "A", "score": 3})",
     R"({"nodeId":7,"dimId":"A","score":3.0,"index":null,"text":null,"items":null})"},
    {"answer nested", codec<models::NextQuizData>(),
     R"({"nodeId": 7, "dimId": "A", "score": 3, "items": [{"nodeId": 8, "dimId": "A", "score": 1}]})",
     R"({"nodeId":7,"dimId":"A","score":3.0,"index":null,"text":null,"items":[{"nodeId":8,)"
     R"("dimId":"A","score":1.0,"index":null,"text":null,"items":null}]})"},
    {"answer null items", codec<models::NextQuizData>(),
     R"({"nodeId": 7, "dimId": "A", "score": 3, "items": null})",
     R"({"nodeId":7,"dimId":"A","score":3.0,"index":null,"text":null,"items":null})"},
    {"answer without score", codec<models::NextQuizData>(), R"({"nodeId": 7, "dimId": "A"})",
     nullptr},
    {"question without posX", codec<models::QuizQuestionData>(),
     R"({"text": "q", "infoJson": "{}", "nodeType": 209, "nodeId": 1, "posY": 2})", nullptr},
    {"breathing defaults", codec<models::BreathNodeData>(),
     R"({"text": "b", "nodeId": 2, "nodeType": 140, "backgroundColor": "#fff", "img": "i",
         "steps": [], "seconds": 60})",
     R"({"text":"b","nodeId":2,"nodeType":140,"marks":[],"key":"","backgroundColor":"#fff",)"
     R"("img":"i","steps":[],"seconds":60})"},
    {"stage seconds truncate", codec<models::BreathStageData>(),
     R"({"type": "hold", "position": "nose", "seconds": 2.9, "milliseconds": 2900})",
     R"({"type":"hold","position":"nose","seconds":2,"milliseconds":2900})"},
    {"resting", codec<models::RestingNodeData>(),
     R"({"text": "r", "nodeId": 3, "nodeType": 156, "img": "i", "seconds": 30})",
     R"({"text":"r","nodeId":3,"nodeType":156,"marks":[],"img":"i","seconds":30})"},
    {"video flags and no marks", codec<models::VideoInfoData>(),
     R"({"text": "v", "nodeId": 3, "nodeType": 107, "img": "i", "url": "u", "contentId": 4,
         "looping": false, "options": [], "marks": [{"type": 1, "text": "x"}]})",
     R"({"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":4,)"
     R"("showControls":true,"autoPlay":true,"looping":false,"options":[]})"},
    {"audio", codec<models::AudioInfoData>(),
     R"({"text": "a", "nodeId": 3, "nodeType": 106, "img": "i", "url": "u", "audioType": 2,
         "contentId": 4, "options": [], "marks": []})",
     R"({"text":"a","nodeId":3,"nodeType":106,"img":"i","url":"u","audioType":2,"contentId":4,)"
     R"("options":[]})"},
    {"pdf without url", codec<models::PdfInfoData>(),
     R"({"text": "p", "nodeId": 3, "nodeType": 12, "img": "i", "contentId": 4, "options": []})",
     nullptr},
    {"quiz entry absent optionals", codec<models::NavQuizNodeData>(),
     R"({"text": "n", "nodeId": 5, "nodeType": 330, "navType": 1, "modeType": 2, "stars": 4})",
     R"({"text":"n","nodeId":5,"nodeType":330,"jsonId":null,"img":null,"tableType":null,)"
     R"("navType":1,"modeType":2,"contentType":null,"intro":null,"minutes":null,"stars":4})"},
    {"tool entry alike", codec<models::NavToolsNodeData>(),
     R"({"text": "n", "nodeId": 5, "nodeType": 326, "navType": 1, "modeType": 2, "stars": 4})",
     R"({"text":"n","nodeId":5,"nodeType":326,"jsonId":null,"img":null,"tableType":null,)"
     R"("navType":1,"modeType":2,"contentType":null,"intro":null,"minutes":null,"stars":4})"},
    {"category keeps its keys only", codec<models::NavCategoryNodeData>(),
     R"({"text": "c", "nodeId": 1, "nodeType": 327, "fixedNodeId": 2, "index": 0, "img": "x",
         "marks": []})",
     R"({"text":"c","nodeId":1,"nodeType":327,"fixedNodeId":2,"index":0})"},
    {"function node", codec<models::FunNodeData>(),
     R"({"text": "f", "nodeId": 1, "nodeType": 302, "targetId": 3, "targetValue": "v",
         "operator": ">"})",
     R"({"text":"f","nodeId":1,"nodeType":302,"targetId":3,"targetValue":"v","operator":">"})"},
};

TEST(NodeRecordsTest, EncodeExactlyTheirKeys) {
    for (const RoundTrip& c : kCases) {
        SCOPED_TRACE(c.name);
        if (!c.encoded) {
            EXPECT_THROW(c.recode(j(c.input)), framework::JsonTypeError);
            continue;
        }
        const Json encoded = c.recode(j(c.input));
        EXPECT_EQ(encoded.dump(), c.encoded);
        // What a record writes it reads back unchanged.
        EXPECT_EQ(c.recode(encoded).dump(), c.encoded);
    }
}

TEST(NodeRecordsTest, VoiceOnlyInput) {
    const struct {
        const char* supports;
        bool voiceOnly;
    } cases[] = {{"[10]", true}, {"[10, 1]", false}, {"[]", false}, {"null", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supports);
        Json input = j(R"({"text": "", "nodeId": 1, "nodeType": 201})");
        input["supports"] = j(c.supports);
        EXPECT_EQ(models::InputNodeData::fromJson(input).voiceSupportOnly(), c.voiceOnly);
    }
    const models::InputNodeData composer(QString(), 201, 201, QStringLiteral("输入预问诊内容"),
                                         {1, 10});
    EXPECT_TRUE(composer.required);
    EXPECT_FALSE(composer.scannerAble);
    EXPECT_FALSE(composer.voiceSupportOnly());
}

TEST(NodeRecordsTest, ContentTypeLabels) {
    const struct {
        std::optional<qint64> contentType;
        const char* label;
    } cases[] = {{std::nullopt, "对话"}, {1, "对话"}, {5, "问卷"},  {10, "呼吸"},
                 {20, "待办"},           {0, "记录"}, {-3, "记录"}, {21, "记录"}};
    for (const auto& c : cases) {
        models::NavQuizNodeData entry;
        entry.contentType = c.contentType;
        EXPECT_EQ(entry.contentTypeLabel(), QString::fromUtf8(c.label));
    }
}

TEST(BreathStageDataTest, ScaleAndOpacityFollowThePhases) {
    const auto stage = [](const char* type, qint64 seconds) {
        return models::BreathStageData{QString::fromLatin1(type), QStringLiteral("nose"), seconds,
                                       0};
    };
    struct Expected {
        double scaleBegin, scaleEnd, opacityBegin, opacityEnd;
    };
    const struct {
        const char* name;
        QList<models::BreathStageData> stages;
        QList<Expected> expected;
    } cases[] = {
        {"inhale hold exhale",
         {stage("inhale", 4), stage("hold", 2), stage("exhale", 6)},
         {{1, 2, 0.4, 1}, {2, 2, 1, 1}, {2, 1, 1, 0.4}}},
        {"first hold", {stage("hold", 2)}, {{1, 1, 0.4, 0.4}}},
        {"hold after hold",
         {stage("inhale", 4), stage("hold", 2), stage("hold", 2)},
         {{1, 2, 0.4, 1}, {2, 2, 1, 1}, {1, 1, 0.4, 0.4}}},
        {"hold after exhale",
         {stage("exhale", 4), stage("hold", 2)},
         {{2, 1, 1, 0.4}, {1, 1, 0.4, 0.4}}},
        {"unknown breathes in",
         {stage("breathe", 4), stage("hold", 2)},
         {{1, 2, 0.4, 1}, {2, 2, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (qsizetype i = 0; i < c.stages.size(); ++i) {
            const models::BreathStageData* previous = i > 0 ? &c.stages[i - 1] : nullptr;
            const models::BreathStageData& s = c.stages[i];
            EXPECT_DOUBLE_EQ(s.getTweenBegin(previous), c.expected[i].scaleBegin) << i;
            EXPECT_DOUBLE_EQ(s.getTweenEnd(previous), c.expected[i].scaleEnd) << i;
            EXPECT_DOUBLE_EQ(s.getOpacityBegin(previous), c.expected[i].opacityBegin) << i;
            EXPECT_DOUBLE_EQ(s.getOpacityEnd(previous), c.expected[i].opacityEnd) << i;
            const models::BreathTweenItem item = s.getTweenSequenceItem(previous);
            EXPECT_DOUBLE_EQ(item.weight, double(s.seconds));
            EXPECT_DOUBLE_EQ(item.curve.valueForProgress(0.5), 0.5);
            EXPECT_LT(item.curve.valueForProgress(0.25), 0.25);
        }
    }
}

}  // namespace
