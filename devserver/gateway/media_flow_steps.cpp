#include "devserver/gateway/media_flow_steps.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>
#include <QUuid>

#include "devserver/fixtures/agent_run_fixtures.h"

namespace devserver {

namespace media_flow {

namespace {

using framework::Json;

constexpr int kSteps = 14;
constexpr int kCollectionStep = 13;
constexpr int kCalendarStep = 10;
// The step after the test report, whose "生成方案" asks for a plan.
constexpr int kPlanStep = 8;

const QStringList kTranscript{"我今天", "感觉", "还不错，", "就是", "晚上", "睡得", "有点晚。"};

Json mediaHeader(qint64 type, qint64 chatId, qint64 nodeId) {
    return {{"author", {{"id", -1}, {"nickName", "小助手"}, {"imageUrl", nullptr}, {"sendObj", 1}}},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
            {"type", type},
            {"returnable", false},
            {"nodeId", nodeId},
            {"chatId", chatId},
            {"tplId", kQuizId},
            {"widgetId", 0}};
}

// The date and range cards show only their controls: the question goes before each as a text
// card without options, which stands above the card.
Json mediaQuestion(qint64 chatId, qint64 nodeId, const Json& question) {
    Json m = mediaHeader(400, chatId, nodeId);
    m.update({{"content", question}, {"options", Json::array()}, {"ttsVoice", nullptr}});
    return m;
}

Json mediaOption(const char* text, const char* type = "trigger_next") {
    return {{"text", text}, {"type", type}};
}

std::string demo(const QString& siteUrl, const char* name) {
    return (siteUrl + QStringLiteral("/files/demo/") + QLatin1String(name)).toStdString();
}

// A 320 × 180 picture for the inline image card.
std::string inlinePicturePng() {
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, QColor(0x43, 0x8a, 0xff));
    sky.setColorAt(1, QColor(0xe8, 0xf1, 0xff));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(0xff, 0xc8, 0x3d));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(250, 60), 28, 28);
    p.setBrush(QColor(0x5c, 0xb8, 0x5c));
    p.drawRect(0, 130, 320, 50);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

Json dimension(const char* id, const char* text, int score) {
    return {{"result", score >= 60 ? "良好" : "需关注"},
            {"explain",
             (QString::fromUtf8(text) + QString::fromUtf8(score >= 60 ? "状态良好" : "值得关注"))
                 .toStdString()},
            {"text", text},
            {"dimId", id},
            {"score", score},
            {"value", 0}};
}

// The drawing-test report as the server stores it: a user report whose "contents" holds the
// drawing and its texts.
std::string drawingReport(const QString& siteUrl) {
    const Json contents{
        {"data",
         {{"type", 9},
          {"text", ""},
          {"url", (siteUrl + QStringLiteral("/files/htp/drawing.png")).toStdString()},
          {"base64", ""},
          {"mediaType", "image/png"}}},
        {"feature", "房子居中、门窗齐全，树干粗壮，人物比例适中。"},
        {"insight", "安全感与稳定感较强，与外界交往意愿积极。"},
        {"report", "整体表现积极，建议保持规律作息与适度运动。"}};
    return Json{{"id", 9301},      {"userId", 3},    {"text", "房树人测验"},
                {"createTime", 1}, {"jsonId", 9003}, {"flowType", 1},
                {"type", 101},     {"kvs", "[]"},    {"contents", contents.dump()}}
        .dump();
}

}  // namespace

int stepCount() { return kSteps; }

bool isCollection(int index) { return index == kCollectionStep; }

bool movesOnByItself(int index) { return index == kCalendarStep; }

QList<Json> step(int index, qint64 chatId, const QString& siteUrl) {
    const qint64 node = index + 1;
    Json m;
    switch (index) {
        case 0:
            m = mediaHeader(206, chatId, node);
            m.update({{"content", ""},
                      {"info",
                       {{"dateType", 2},
                        {"showType", 0},
                        {"key", "visit"},
                        {"text", "您上一次就诊是哪一天？"},
                        {"nodeId", node},
                        {"nodeType", 204}}}});
            break;
        case 1:
            m = mediaHeader(208, chatId, node);
            m.update({{"content", ""},
                      {"info",
                       {{"text", "您每晚大约睡几个小时（范围）？"},
                        {"nodeId", node},
                        {"nodeType", 206},
                        {"sliderType", 2},
                        {"max", 12},
                        {"min", 0},
                        {"value", 0},
                        {"start", 6},
                        {"end", 8},
                        {"left", "0 小时"},
                        {"right", "12 小时"},
                        {"key", "sleepHours"},
                        {"step", 1}}}});
            break;
        case 2:
            m = mediaHeader(3, chatId, node);
            m.update(
                {{"mode", 0},
                 {"info",
                  {{"text", "放松练习视频"},
                   {"img", ""},
                   {"url", demo(siteUrl, "relax.webm")},
                   {"contentId", 1},
                   {"nodeId", node},
                   {"nodeType", 107},
                   {"options", Json::array({mediaOption("看完了"), mediaOption("稍后再看")})}}}});
            break;
        case 3:
            m = mediaHeader(2, chatId, node);
            m.update({{"mode", 0},
                      {"info",
                       {{"text", "冥想引导"},
                        {"img", (siteUrl + QStringLiteral("/files/htp/drawing.png")).toStdString()},
                        {"url", demo(siteUrl, "tone.wav")},
                        {"audioType", 1},
                        {"contentId", 2},
                        {"nodeId", node},
                        {"nodeType", 106},
                        {"options", Json::array({mediaOption("听完了")})}}}});
            break;
        case 4:
            m = mediaHeader(7, chatId, node);
            m.update({{"name", "风景.png"},
                      {"size", 0},
                      {"uri", ""},
                      {"width", 320},
                      {"height", 180},
                      {"base64", inlinePicturePng()},
                      {"mediaType", "image/png"}});
            break;
        case 5:
            m = mediaHeader(8, chatId, node);
            m.update({{"name", "loop.gif"},
                      {"size", 0},
                      {"url", demo(siteUrl, "loop.gif")},
                      {"width", 2},
                      {"height", 2}});
            break;
        case 6:
            m = mediaHeader(12, chatId, node);
            m.update({{"mode", 0},
                      {"info",
                       {{"text", "知情同意书"},
                        {"img", ""},
                        {"url", demo(siteUrl, "consent.pdf")},
                        {"contentId", 3},
                        {"nodeId", node},
                        {"nodeType", 108},
                        {"options", Json::array({mediaOption("已阅读"),
                                                 mediaOption("不同意", "disagree")})}}}});
            break;
        case 7:
            m = mediaHeader(213, chatId, node);
            m.update({{"jsonId", kQuizId},
                      {"average", 66},
                      {"img", ""},
                      {"dims", Json::array({dimension("S", "睡眠", 72), dimension("A", "焦虑", 45),
                                            dimension("D", "情绪", 68), dimension("E", "精力", 58),
                                            dimension("R", "人际", 86)})}});
            break;
        case 8:
            m = mediaHeader(531, chatId, node);
            m.update({{"info",
                       {{"text", "您的心理状态整体平稳，建议继续保持良好作息。"},
                        {"nodeId", node},
                        {"nodeType", 531},
                        {"reportType", 1},
                        {"duration", 0},
                        {"options", Json::array({mediaOption("下一步")})}}},
                      {"marks", Json::array()}});
            break;
        case 9:
            m = mediaHeader(530, chatId, node);
            m.update({{"content", drawingReport(siteUrl)},
                      {"info",
                       {{"visualType", 101},
                        {"img", ""},
                        {"text", "绘画报告"},
                        {"nodeId", node},
                        {"nodeType", 530}}}});
            break;
        case kCalendarStep:
            m = mediaHeader(143, chatId, node);
            m["info"] = {{"text", "本周日程"}, {"nodeId", node}, {"nodeType", 143}};
            break;
        case 11:
            m = mediaHeader(215, chatId, node);
            m.update({{"multiple", false},
                      {"text", "选一个今天想做的活动"},
                      {"options", Json::array({{{"text", "散步"}, {"icon", ""}},
                                               {{"text", "阅读"}, {"icon", ""}},
                                               {{"text", "冥想"}, {"icon", ""}}})}});
            break;
        case 12:
            m = mediaHeader(145, chatId, node);
            m.update({{"text", "创建活动"},
                      {"options", Json::array({mediaOption("创建"), mediaOption("稍后", "later")})},
                      {"info",
                       {{"custom", 0},
                        {"icon", ""},
                        {"variable", "walk"},
                        {"explain", "每天晚饭后散步二十分钟"},
                        {"categories", Json::array()},
                        {"text", "散步计划"},
                        {"nodeId", node},
                        {"nodeType", 145}}}});
            break;
        case kCollectionStep: {
            m = mediaHeader(224, chatId, node);
            const Json items = Json::array({
                {{"text", "请看完视频后，说说你今天的感受"}, {"nodeId", 141}, {"nodeType", 101}},
                {{"text", "放松视频"},
                 {"nodeId", 142},
                 {"nodeType", 107},
                 {"img", ""},
                 {"url", demo(siteUrl, "relax.webm")},
                 {"contentId", 1},
                 {"options", Json::array()}},
                {{"text", "回答"},
                 {"nodeId", 143},
                 {"nodeType", 201},
                 {"inputType", 1},
                 {"placeholder", "请说话"},
                 {"supports", Json::array({10})}},
            });
            m["info"] = {{"text", "采集"},
                         {"nodeId", node},
                         {"nodeType", 224},
                         {"items", items},
                         {"vadTimeout", 2}};
            break;
        }
        default:
            return {};
    }
    if (index == kPlanStep) {
        // "生成方案" of the test report: the seeded agent run's results come first.
        QList<Json> frames;
        for (Json message : agentRunMessages(QStringLiteral("clinical_run"))) {
            message["chatId"] = chatId;
            frames.append(std::move(message));
        }
        frames.append(m);
        return frames;
    }
    if (m["type"] == 206 || m["type"] == 208)
        return {mediaQuestion(chatId, node, m["info"]["text"]), m};
    return {m};
}

Json transcript(int words, qint64 chatId) {
    Json m = mediaHeader(137, chatId, kCollectionStep + 1);
    m["id"] = "media-transcript";
    m.update({{"recentContent", ""},
              {"tempContent", kTranscript.mid(0, words).join(QString()).toStdString()},
              {"state", 1},
              {"isStop", false}});
    return m;
}

}  // namespace media_flow

}  // namespace devserver
