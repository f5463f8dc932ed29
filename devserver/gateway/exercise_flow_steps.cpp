#include "devserver/gateway/exercise_flow_steps.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QUuid>

namespace devserver {

namespace exercise_flow {

namespace {

using framework::Json;

constexpr int kBreathStep = 0;
constexpr int kRestingStep = 1;
constexpr int kDrillStep = 2;
constexpr int kListMatrixStep = 3;
constexpr int kGridMatrixStep = 4;
constexpr int kTextStep = 5;
constexpr int kImageStep = 6;
constexpr int kRingStep = 7;
constexpr int kEndStep = 8;
constexpr int kSteps = 9;
constexpr int kUploadWidth = 1024;
constexpr const char* kReceiptOption = "继续";
constexpr const char* kEndOption = "完成";

qint64 nodeOf(int index) { return index + 1; }

Json exerciseHeader(qint64 type, qint64 chatId, qint64 nodeId) {
    return {{"author", {{"id", -1}, {"nickName", "小助手"}, {"imageUrl", nullptr}, {"sendObj", 1}}},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
            {"type", type},
            {"returnable", false},
            {"nodeId", nodeId},
            {"chatId", chatId},
            {"tplId", kQuizId},
            {"widgetId", 0}};
}

Json exerciseOption(const char* text, const char* type = "trigger_next") {
    return {{"text", text}, {"type", type}};
}

Json breathStage(const char* type, const char* position, qint64 seconds) {
    return {{"type", type}, {"position", position}, {"seconds", seconds}, {"milliseconds", 0}};
}

Json node(qint64 id, qint64 type, const char* text) {
    return {{"text", text}, {"nodeId", id}, {"nodeType", type}, {"marks", Json::array()}};
}

Json breathNode(qint64 id, const char* text, qint64 seconds) {
    Json n = node(id, 140, text);
    n.update(
        {{"key", "breath"},
         {"backgroundColor", "#E8F4FF"},
         {"img", ""},
         {"steps", Json::array({breathStage("inhale", "nose", 4), breathStage("hold", "nose", 7),
                                breathStage("exhale", "mouth", 8)})},
         {"seconds", seconds}});
    return n;
}

Json matrixItem(const char* title, const Json& data) {
    return {{"text", title}, {"nodeType", data["nodeType"]}, {"nodeData", data}};
}

Json inputNode(qint64 id, const char* text, const char* key, qint64 inputType,
               const char* placeholder) {
    Json n = node(id, 201, text);
    n.update({{"inputType", inputType},
              {"key", key},
              {"placeholder", placeholder},
              {"max", 50},
              {"maxLines", 1},
              {"required", true}});
    return n;
}

Json selectNode(qint64 id, const char* text, const char* key, bool multi,
                std::initializer_list<std::pair<const char*, const char*>> options) {
    Json list = Json::array();
    for (const auto& [label, value] : options) {
        Json option{{"text", label}, {"value", value}};
        if (multi) option["type"] = "multi";
        list.push_back(option);
    }
    Json n = node(id, 200, text);
    n.update({{"key", key}, {"max", 0}, {"style", ""}, {"options", list}});
    return n;
}

Json sliderNode(qint64 id, const char* text, const char* key, qint64 sliderType) {
    Json n = node(id, 206, text);
    n.update({{"sliderType", sliderType},
              {"max", 12},
              {"min", 0},
              {"left", "0"},
              {"right", "12"},
              {"step", 1},
              {"key", key},
              {"value", 7},
              {"start", 6},
              {"end", 8}});
    return n;
}

Json choicesOf(qint64 id, std::initializer_list<const char*> texts) {
    Json out = Json::array();
    int i = 0;
    for (const char* text : texts) {
        out.push_back({{"nodeId", id * 10 + i}, {"text", text}, {"score", i}, {"index", i}});
        ++i;
    }
    return out;
}

Json quizNode(qint64 id, qint64 type, const char* text, const char* dimId) {
    Json n = node(id, type, text);
    n.update({{"jsonId", kQuizId}, {"dimId", dimId}, {"guidelines", ""}});
    if (type == 207) {
        n.update({{"max", 10},
                  {"min", 0},
                  {"left", "没有"},
                  {"right", "非常严重"},
                  {"coe", 1},
                  {"step", 1},
                  {"value", 0}});
    } else {
        n["options"] = choicesOf(id, {"从不", "偶尔", "经常", "总是"});
    }
    return n;
}

// The list matrix: the recognisable details first, then every other control kind.
Json listItems() {
    Json date = node(47, 204, "上次就诊日期");
    date.update({{"dateType", 2}, {"showType", 0}, {"key", "visitDate"}});
    return Json::array({
        matrixItem("姓名", inputNode(41, "姓名", "htpUserName", 1, "请输入姓名")),
        matrixItem("年龄", inputNode(42, "年龄", "htpUserAge", 2, "请输入年龄")),
        matrixItem("性别",
                   selectNode(43, "性别", "htpUserGender", false, {{"男", "男"}, {"女", "女"}})),
        matrixItem("手机号", inputNode(44, "手机号", "htpUserPhone", 6, "请输入手机号")),
        matrixItem("职业", inputNode(45, "职业", "htpUserJob", 1, "请输入职业")),
        matrixItem("随访口令", inputNode(46, "随访口令", "followUpCode", 7, "请设置口令")),
        matrixItem("上次就诊日期", date),
        matrixItem("近期困扰",
                   selectNode(48, "近期困扰", "troubles", true,
                              {{"入睡困难", "sleep"}, {"早醒", "early"}, {"疲倦", "tired"}})),
        matrixItem("每晚睡眠（小时）", sliderNode(49, "每晚睡眠（小时）", "sleepHours", 1)),
        matrixItem("入睡时段", sliderNode(50, "入睡时段", "sleepRange", 2)),
        matrixItem("情绪低落", quizNode(51, 209, "情绪低落", "D")),
        matrixItem("伴随症状", quizNode(52, 208, "伴随症状", "S")),
        matrixItem("紧张程度", quizNode(53, 207, "紧张程度", "A")),
        matrixItem("放松呼吸", breathNode(54, "放松呼吸", 30)),
    });
}

Json gridItems() {
    return Json::array({
        matrixItem("兴趣减退", quizNode(61, 209, "兴趣减退", "D")),
        matrixItem("注意力", quizNode(62, 209, "注意力", "C")),
        matrixItem("食欲变化", quizNode(63, 209, "食欲变化", "E")),
        matrixItem("运动习惯",
                   selectNode(64, "运动习惯", "exercise", false,
                              {{"每天", "daily"}, {"每周", "weekly"}, {"很少", "rare"}})),
        matrixItem("疲劳程度", quizNode(65, 207, "疲劳程度", "F")),
        matrixItem("身体不适", quizNode(66, 208, "身体不适", "S")),
    });
}

Json matrixCard(qint64 chatId, int index, qint64 layoutMode) {
    const qint64 id = nodeOf(index);
    Json m = exerciseHeader(223, chatId, id);
    Json info = node(id, 223, layoutMode == 1 ? "生活状态（网格）" : "基本信息与近况");
    info.update({{"items", layoutMode == 1 ? gridItems() : listItems()},
                 {"layoutMode", layoutMode},
                 {"isShowOcr", layoutMode == 0},
                 {"agentName", "form_ocr"}});
    m["info"] = info;
    return m;
}

// The question of an input card as a text card without options: the input card shows only its
// field, so the text card above it says what to write.
Json questionCard(qint64 chatId, int index, const char* text) {
    Json m = exerciseHeader(400, chatId, nodeOf(index));
    m.update({{"content", text}, {"options", Json::array()}, {"ttsVoice", nullptr}});
    return m;
}

Json inputCard(qint64 chatId, int index, const Json& supports, const char* text,
               const char* placeholder) {
    const qint64 id = nodeOf(index);
    Json m = exerciseHeader(402, chatId, id);
    Json info = node(id, 201, text);
    info.update({{"inputType", 1},
                 {"placeholder", placeholder},
                 {"max", 200},
                 {"maxLines", 4},
                 {"supports", supports}});
    m.update({{"returnable", true},
              {"info", info},
              {"text", text},
              {"placeholder", placeholder},
              {"max", 200},
              {"options", Json::array({exerciseOption("提交", "text_input")})}});
    return m;
}

// The node ids an action names: its node id, its data as a number, or the node ids of the
// answer records its data lists.
QSet<qint64> namedNodes(const Json& action) {
    QSet<qint64> named;
    if (const auto it = action.find("nodeId"); it != action.end() && it->is_number_integer())
        named.insert(it->get<qint64>());
    const auto data = action.find("data");
    if (data == action.end() || !data->is_string()) return named;
    const std::string text = data->get<std::string>();
    if (text.empty()) return named;
    const std::optional<Json> parsed = framework::json::tryParse(QByteArray::fromStdString(text));
    if (!parsed) return named;
    if (parsed->is_number_integer()) named.insert(parsed->get<qint64>());
    if (parsed->is_array()) {
        for (const Json& record : *parsed) {
            if (record.is_object() && record.contains("nodeId") &&
                record["nodeId"].is_number_integer())
                named.insert(record["nodeId"].get<qint64>());
        }
    }
    named.remove(-1);
    return named;
}

// The step's own node ids: the card's node and, for a matrix, its questions'.
QSet<qint64> nodesOfStep(int index) {
    QSet<qint64> nodes{nodeOf(index)};
    if (index == kListMatrixStep || index == kGridMatrixStep) {
        for (const Json& item : index == kListMatrixStep ? listItems() : gridItems())
            nodes.insert(item["nodeData"]["nodeId"].get<qint64>());
    }
    return nodes;
}

std::string stringAt(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isAnswered(const Json& record) {
    if (record.contains("dimId")) {
        const auto score = record.find("score");
        return score != record.end() && score->is_number() && score->get<double>() >= 0;
    }
    const auto value = record.find("value");
    if (value == record.end() || value->is_null()) return false;
    if (value->is_string()) return !value->get<std::string>().empty();
    if (value->is_number()) return value->get<double>() >= 0;
    return true;
}

// A matrix answer: one answered record per question, in the card's order.
bool judgeMatrix(const Json& items, const Json& action, QString* why) {
    const std::optional<Json> list =
        framework::json::tryParse(QByteArray::fromStdString(stringAt(action, "data")));
    if (!list || !list->is_array()) {
        if (why) *why = QStringLiteral("the matrix answer is no JSON list");
        return false;
    }
    if (list->size() != items.size()) {
        if (why)
            *why =
                QStringLiteral("%1 answers for %2 questions").arg(list->size()).arg(items.size());
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& record = (*list)[i];
        const qint64 expected = items[i]["nodeData"]["nodeId"].get<qint64>();
        if (!record.is_object() || !record.contains("nodeId") ||
            !record["nodeId"].is_number_integer() || record["nodeId"].get<qint64>() != expected) {
            if (why) *why = QStringLiteral("answer %1 is not that of node %2").arg(i).arg(expected);
            return false;
        }
        if (!isAnswered(record)) {
            if (why) *why = QStringLiteral("node %1 is unanswered").arg(expected);
            return false;
        }
    }
    return true;
}

// An option card's answer: "trigger_next" with the chosen option's record as its data.
bool choseOption(const Json& action, const char* text) {
    if (stringAt(action, "type") != "trigger_next") return false;
    const std::optional<Json> option =
        framework::json::tryParse(QByteArray::fromStdString(stringAt(action, "data")));
    return option && option->is_object() && stringAt(*option, "text") == text;
}

bool isNextFor(const Json& action, qint64 nodeId) {
    const auto it = action.find("nodeId");
    return stringAt(action, "type") == "trigger_next" && it != action.end() &&
           it->is_number_integer() && it->get<qint64>() == nodeId;
}

}  // namespace

int stepCount() { return kSteps; }

bool takesUpload(int index) { return index == kListMatrixStep || index == kImageStep; }

bool isOcrStep(int index) { return index == kListMatrixStep; }

QList<Json> step(int index, qint64 chatId, const QString& siteUrl) {
    const qint64 id = nodeOf(index);
    Json m;
    switch (index) {
        case kBreathStep:
            m = exerciseHeader(129, chatId, id);
            m["info"] = breathNode(id, "跟随圆圈呼吸：吸气 4 秒，屏息 7 秒，呼气 8 秒", 60);
            break;
        case kRestingStep:
            m = exerciseHeader(144, chatId, id);
            m["info"] = node(id, 156, "闭上眼睛，安静休息片刻");
            m["info"].update({{"img", (siteUrl + QStringLiteral("/img/demo.png")).toStdString()},
                              {"seconds", 10}});
            break;
        case kDrillStep:
            m = exerciseHeader(221, chatId, id);
            m["info"] = node(id, 212, "减法练习：请尽快算出结果");
            // The pad has no minus key: every difference is zero or more.
            m["info"].update({{"left", {{"start", 10}, {"end", 20}}},
                              {"right", {{"start", 1}, {"end", 10}}},
                              {"operator", 2},
                              {"totalTimer", 10},
                              {"totalSeconds", 60},
                              {"perSeconds", 6}});
            break;
        case kListMatrixStep:
            m = matrixCard(chatId, index, 0);
            break;
        case kGridMatrixStep:
            m = matrixCard(chatId, index, 1);
            break;
        case kTextStep: {
            const char* question = "用一句话说说您今天的状态";
            return {questionCard(chatId, index, question),
                    inputCard(chatId, index, Json::array({1}), question, "请输入文字")};
        }
        case kImageStep: {
            const char* question = "写几句话，或上传一张照片（可旋转后发送）";
            return {questionCard(chatId, index, question),
                    inputCard(chatId, index, Json::array({1, 9}), question, "请输入文字")};
        }
        case kRingStep:
            m = exerciseHeader(560, chatId, id);
            m["info"] = node(id, 560, "戒指测量设置");
            m["info"].update({{"deviceType", 1},
                              {"editable", true},
                              {"revert", false},
                              {"options", Json::array({{{"text", "heart"}, {"value", 10}},
                                                       {{"text", "oxygen"}, {"value", 30}}})}});
            break;
        case kEndStep:
            m = exerciseHeader(400, chatId, id);
            m.update({{"text", "恭喜完成🎉"},
                      {"content", "交互卡片演示到此结束。"},
                      {"options", Json::array({exerciseOption(kEndOption)})},
                      {"ttsVoice", nullptr}});
            break;
        default:
            return {};
    }
    return {m};
}

Verdict judge(int index, const Json& action, QString* why) {
    const std::string type = stringAt(action, "type");
    const qint64 id = nodeOf(index);
    bool accepted = false;
    switch (index) {
        case kBreathStep:
            // The breath card ends in the direct form: its node id as the data.
            accepted = type == "trigger_next" && stringAt(action, "data") == std::to_string(id);
            break;
        case kListMatrixStep:
            accepted = type == "trigger_next" && judgeMatrix(listItems(), action, why);
            break;
        case kGridMatrixStep:
            accepted = type == "trigger_next" && judgeMatrix(gridItems(), action, why);
            break;
        case kTextStep:
            accepted = type == "text_input" && !stringAt(action, "text").empty();
            break;
        case kImageStep:
            // A typed answer, or "继续" on the receipt of an uploaded picture.
            accepted = (type == "text_input" && !stringAt(action, "text").empty()) ||
                       choseOption(action, kReceiptOption);
            break;
        case kEndStep:
            accepted = choseOption(action, kEndOption);
            break;
        default:
            accepted = isNextFor(action, id);
    }
    if (accepted) return Verdict::advance;
    if (type == "trigger_next") {
        const QSet<qint64> named = namedNodes(action);
        for (int earlier = 0; earlier < index; ++earlier) {
            if (!named.intersects(nodesOfStep(earlier))) continue;
            if (why) why->clear();
            return Verdict::repeated;
        }
    }
    if (why && why->isEmpty())
        *why = QStringLiteral("\"%1\" does not answer step %2")
                   .arg(QString::fromStdString(type))
                   .arg(index);
    return Verdict::refused;
}

std::optional<QString> uploadPiece(const Json& action) {
    if (stringAt(action, "type") != "upload_stream") return std::nullopt;
    const std::optional<Json> frame =
        framework::json::tryParse(QByteArray::fromStdString(stringAt(action, "data")));
    if (!frame || !frame->is_object()) return std::nullopt;
    return QString::fromStdString(stringAt(*frame, "base64"));
}

std::optional<QSize> uploadedJpegSize(const QString& base64) {
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format() != "jpeg") return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull() || image.width() != kUploadWidth) return std::nullopt;
    return image.size();
}

Json ocrResult(qint64 chatId) {
    Json m = exerciseHeader(544, chatId, nodeOf(kListMatrixStep));
    m.update({{"agentType", 1},
              {"eventType", "LlmResponseEvent"},
              {"schema", "OCR_HTP_INFO"},
              {"data",
               {{"response",
                 {{"htpUserName", "王小明"},
                  {"htpUserAge", "34"},
                  {"htpUserGender", "男"},
                  {"htpUserPhone", "13800000000"},
                  {"htpUserNumber", "A1024"},
                  {"htpUserNumber2", ""},
                  {"htpUserJob", ""},
                  {"htpUserEdu", "本科"},
                  {"htpUserICU", "否"},
                  {"htpUserChiefComplaint", "睡眠不好"}}}}}});
    return m;
}

Json imageReceipt(qint64 chatId, QSize size) {
    Json m = exerciseHeader(400, chatId, nodeOf(kImageStep));
    const QString text =
        QStringLiteral("已收到图片：%1 × %2 像素，%3")
            .arg(size.width())
            .arg(size.height())
            .arg(size.height() > size.width() ? QStringLiteral("竖向") : QStringLiteral("横向"));
    m.update({{"content", text.toStdString()},
              {"options", Json::array({exerciseOption(kReceiptOption)})},
              {"ttsVoice", nullptr}});
    return m;
}

}  // namespace exercise_flow

}  // namespace devserver
