// The exercise questionnaire's judgement of answers and its check of uploaded pictures.
#include "devserver/gateway/exercise_flow_steps.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

using devserver::exercise_flow::judge;
using devserver::exercise_flow::Verdict;
using framework::Json;

constexpr int kListMatrix = 3;

Json action(const char* type, const std::string& data, qint64 nodeId = -1, const char* text = "") {
    return {{"type", type}, {"text", text}, {"data", data}, {"nodeId", nodeId}};
}

// The list matrix's answers, each question answered, as the card sends them.
Json listAnswers() {
    const Json card = devserver::exercise_flow::step(kListMatrix, 1, QString()).first();
    Json answers = Json::array();
    for (const Json& item : card["info"]["items"]) {
        const Json& node = item["nodeData"];
        const qint64 type = node["nodeType"].get<qint64>();
        if (type == 207 || type == 208 || type == 209) {
            answers.push_back({{"nodeId", node["nodeId"]}, {"dimId", node["dimId"]}, {"score", 1}});
        } else {
            answers.push_back({{"nodeId", node["nodeId"]},
                               {"key", node.value("key", "")},
                               {"icon", ""},
                               {"value", "1"}});
        }
    }
    return answers;
}

TEST(ExerciseFlowSteps, EachStepTakesItsOwnAnswerOnly) {
    Json unanswered = listAnswers();
    unanswered[4]["value"] = "";
    Json unscored = listAnswers();
    unscored[10]["score"] = -1;
    Json shortList = listAnswers();
    shortList.erase(shortList.size() - 1);
    const struct {
        const char* name;
        int step;
        Json action;
        Verdict verdict;
    } cases[] = {
        {"breath in the direct form", 0, action("trigger_next", "1"), Verdict::advance},
        {"breath naming no node", 0, action("trigger_next", "-1"), Verdict::refused},
        {"resting by its node", 1, action("trigger_next", "", 2), Verdict::advance},
        {"breath again on resting", 1, action("trigger_next", "1"), Verdict::repeated},
        {"a complete list matrix", kListMatrix, action("trigger_next", listAnswers().dump()),
         Verdict::advance},
        {"an empty plain answer", kListMatrix, action("trigger_next", unanswered.dump()),
         Verdict::refused},
        {"an unscored quiz answer", kListMatrix, action("trigger_next", unscored.dump()),
         Verdict::refused},
        {"a question missing", kListMatrix, action("trigger_next", shortList.dump()),
         Verdict::refused},
        {"the list matrix again on the grid", 4, action("trigger_next", listAnswers().dump()),
         Verdict::repeated},
        {"typed text", 5, action("text_input", "", -1, "好"), Verdict::advance},
        {"empty text", 5, action("text_input", ""), Verdict::refused},
        {"the picture's receipt", 6,
         action("trigger_next", Json{{"text", "继续"}, {"type", "trigger_next"}}.dump()),
         Verdict::advance},
        {"the ring settings by their node", 7, action("trigger_next", "", 8), Verdict::advance},
        {"the end card", 8,
         action("trigger_next", Json{{"text", "完成"}, {"type", "trigger_next"}}.dump()),
         Verdict::advance},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(judge(c.step, c.action, &why), c.verdict) << c.name;
        EXPECT_EQ(why.isEmpty(), c.verdict != Verdict::refused) << c.name;
    }
}

QString encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return QString::fromLatin1(bytes.toBase64());
}

TEST(ExerciseFlowSteps, OnlyAJpeg1024PixelsWidePassesTheUploadCheck) {
    using devserver::exercise_flow::uploadedJpegSize;
    EXPECT_EQ(uploadedJpegSize(encoded({1024, 2048}, "JPEG")), QSize(1024, 2048));
    EXPECT_FALSE(uploadedJpegSize(encoded({640, 480}, "JPEG")));
    EXPECT_FALSE(uploadedJpegSize(encoded({1024, 768}, "PNG")));
    EXPECT_FALSE(uploadedJpegSize(QStringLiteral("bm90IGFuIGltYWdl")));
    EXPECT_FALSE(uploadedJpegSize(QString()));
}

// The text and picture steps say their question: a text card with it and no options comes
// first, then the input card, both on the step's node.
TEST(ExerciseFlowSteps, TheInputStepsSendTheirQuestionBeforeTheField) {
    const struct {
        int step;
        const char* question;
    } cases[] = {{5, "用一句话说说您今天的状态"}, {6, "写几句话，或上传一张照片（可旋转后发送）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const QList<Json> frames = devserver::exercise_flow::step(c.step, 1, QString());
        ASSERT_EQ(frames.size(), 2);
        const Json& text = frames.at(0);
        EXPECT_EQ(text["type"], 400);
        EXPECT_EQ(text["content"], c.question);
        EXPECT_EQ(text["options"], Json::array());
        const Json& input = frames.at(1);
        EXPECT_EQ(input["type"], 402);
        EXPECT_EQ(input["nodeId"], text["nodeId"]);
    }
}

}  // namespace
