#include "devserver/gateway/card_flow_script.h"

#include <QTimer>
#include <QUuid>
#include <QWebSocket>
#include <algorithm>

#include "devserver/dev_settings.h"
#include "devserver/fixtures/flow_fixtures.h"
#include "devserver/gateway/biosignal_flow_steps.h"
#include "devserver/gateway/exercise_flow_steps.h"
#include "devserver/gateway/gateway_handlers.h"
#include "devserver/gateway/media_flow_steps.h"
#include "devserver/gateway_server.h"
#include "devserver/logging.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

using framework::Json;
namespace gateway = framework::gateway;

const QString kBack = QStringLiteral("trigger_back");
const QString kRefresh = QStringLiteral("trigger_refresh");
constexpr int kSummaryPieces = 10;
constexpr qint64 kSteps = 9;  // the progress bar's total

Json header(qint64 type, qint64 chatId, qint64 nodeId) {
    return {{"author", {{"id", -1}, {"nickName", "小助手"}, {"imageUrl", nullptr}, {"sendObj", 1}}},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
            {"type", type},
            {"returnable", false},
            {"nodeId", nodeId},
            {"chatId", chatId},
            {"tplId", CardFlowScript::kServerQuizId},
            {"widgetId", 0}};
}

Json option(const char* text, const char* type) { return {{"text", text}, {"type", type}}; }

Json choices(qint64 nodeId, std::initializer_list<const char*> texts) {
    Json out = Json::array();
    int i = 0;
    for (const char* text : texts) {
        out.push_back({{"nodeId", nodeId * 10 + i}, {"text", text}, {"score", i}, {"index", i}});
        ++i;
    }
    return out;
}

Json question(qint64 type, qint64 chatId, qint64 nodeId, qint64 cur, Json info) {
    Json m = header(type, chatId, nodeId);
    info.update({{"nodeId", nodeId}, {"jsonId", CardFlowScript::kServerQuizId}, {"dimId", "A"}});
    m.update({{"returnable", true},
              {"info", info},
              {"cur", cur},
              {"total", kSteps},
              {"index", Json::array()},
              {"label", "下一步"},
              {"value", ""},
              {"nextAction", 1}});
    return m;
}

Json category(qint64 nodeId, const char* text, const std::string& value) {
    return {{"nodeId", nodeId}, {"icon", ""},
            {"text", text},     {"key", "c" + std::to_string(nodeId)},
            {"label", nullptr}, {"value", value}};
}

ServerFrame chatFrame(int cmd, const Json& message) {
    return ServerFrame{gateway::kChatNode,    cmd,
                       kChatNodeIp,           0,
                       gateway::kPayloadJson, framework::json::dumpUtf8(message)};
}

Json tableInfo(qint64 chatId, const char* title) {
    Json m = header(11, chatId, -1);
    m["widgetId"] = -1;
    m["title"] = title;
    return m;
}

// The answer records of one question (a list for a multiple choice), empty when none.
QList<Json> answersOf(const CardFlowScript::Answers& answers, qint64 nodeId) {
    const Json answer = answers.value(nodeId);
    if (answer.is_object()) return {answer};
    QList<Json> list;
    if (answer.is_array()) {
        for (const Json& item : answer)
            if (item.is_object()) list.append(item);
    }
    return list;
}

qint64 numberAt(const Json& record, const char* key, qint64 otherwise = -1) {
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? qint64(it->get<double>()) : otherwise;
}

std::string textAt(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const char* const kSleepChoices[] = {"很好", "一般", "较差", "很差"};
const char* const kSigns[] = {"入睡困难", "早醒", "白天疲倦", "注意力下降"};
constexpr qint64 kDefaultTension = 5;

QString textOf(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

}  // namespace

int CardFlowScript::stepCount() const { return 10; }

QList<Json> CardFlowScript::step(int index, qint64 chatId, const Answers& answers) const {
    const QList<Json> sleep = answersOf(answers, 2);
    const QList<Json> signs = answersOf(answers, 3);
    const QList<Json> trouble = answersOf(answers, 4);
    const QList<Json> tension = answersOf(answers, 5);
    const qint64 sleepIndex = sleep.isEmpty() ? -1 : numberAt(sleep.first(), "index");
    const qint64 tensionValue =
        tension.isEmpty() ? kDefaultTension : numberAt(tension.first(), "score", kDefaultTension);
    switch (index) {
        case 0: {
            Json m = header(400, chatId, 1);
            m.update({{"content",
                       "欢迎参加演示问卷。接下来会有几个简短的问题，请根据最近两周的情况作答。"},
                      {"options", Json::array({option("开始", "trigger_next")})},
                      {"ttsVoice", nullptr}});
            return {m};
        }
        case 1: {
            Json m = question(211, chatId, 2, 1,
                              {{"text", "最近两周，您的睡眠质量如何？"},
                               {"nodeType", 209},
                               {"key", "sleep"},
                               {"guidelines", "请选择最符合的一项"},
                               {"options", choices(2, {kSleepChoices[0], kSleepChoices[1],
                                                       kSleepChoices[2], kSleepChoices[3]})}});
            if (sleepIndex >= 0) m["index"] = Json::array({sleepIndex});
            m["preCategories"] =
                Json::array({category(21, "年龄", "32"), category(22, "性别", "女")});
            return {m};
        }
        case 2: {
            Json m =
                question(212, chatId, 3, 2,
                         {{"text", "以下哪些情况最近出现过？"},
                          {"nodeType", 210},
                          {"key", "signs"},
                          {"guidelines", "可多选"},
                          {"options", choices(3, {kSigns[0], kSigns[1], kSigns[2], kSigns[3]})}});
            QStringList positions;
            for (const Json& answer : signs)
                positions << QString::number(numberAt(answer, "index"));
            m["value"] = positions.join(u',').toStdString();
            return {m};
        }
        case 3: {
            Json m = question(222, chatId, 4, 3,
                              {{"text", "请简单描述最让您困扰的一件事"},
                               {"nodeType", 222},
                               {"options", Json::array()},
                               {"max", 200},
                               {"maxLines", 5}});
            if (!trouble.isEmpty()) m["value"] = textAt(trouble.first(), "text");
            return {m};
        }
        case 4: {
            Json m = question(210, chatId, 5, 4,
                              {{"text", "您此刻的紧张程度（0 到 10）"},
                               {"nodeType", 211},
                               {"key", "tension"},
                               {"max", 10},
                               {"min", 0},
                               {"left", "放松"},
                               {"right", "紧张"},
                               {"coe", 1},
                               {"step", 1},
                               {"value", tensionValue}});
            return {m};
        }
        case 5: {
            Json m = header(200, chatId, 6);
            m.update({{"returnable", true},
                      {"style", "bottom"},
                      {"showImg", true},
                      {"img", _settings.siteUrl.toStdString() + "/icons/emoji/emoji-84.svg"},
                      {"value", nullptr},
                      {"multiple", false},
                      {"options",
                       Json::array({option("经常这样", "often"), option("偶尔这样", "sometimes"),
                                    option("从不这样", "never")})}});
            return {m};
        }
        case 6: {
            QList<Json> pieces;
            const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            for (int i = 0; i < kSummaryPieces; ++i) {
                Json m = header(132, chatId, 7);
                m["id"] = id;
                m["content"] =
                    i == 0 ? "## 阶段小结\n\n" : "根据您的回答，睡眠与紧张程度值得关注。";
                m["isStart"] = i == 0;
                m["isStop"] = false;
                pieces.append(m);
            }
            Json stop = header(132, chatId, 7);
            stop.update({{"id", id},
                         {"content", ""},
                         {"isStart", false},
                         {"isStop", true},
                         {"options", Json::array({option("继续", "trigger_next")})}});
            pieces.append(stop);
            return pieces;
        }
        case 7: {
            Json m = header(123, chatId, 8);
            QStringList signTexts;
            for (const Json& answer : signs) {
                const qint64 i = numberAt(answer, "index");
                if (i >= 0 && i < qint64(std::size(kSigns)))
                    signTexts << QString::fromUtf8(kSigns[i]);
            }
            const std::string troubleText =
                trouble.isEmpty() ? "" : textAt(trouble.first(), "text");
            const std::string unanswered = "未作答";
            const Json categories = Json::array(
                {category(81, "睡眠",
                          sleepIndex >= 0 && sleepIndex < qint64(std::size(kSleepChoices))
                              ? std::string(kSleepChoices[sleepIndex])
                              : unanswered),
                 category(84, "近期情况",
                          signTexts.isEmpty() ? unanswered : signTexts.join(u'、').toStdString()),
                 category(82, "紧张程度",
                          tension.isEmpty() ? unanswered : std::to_string(tensionValue)),
                 category(83, "困扰", troubleText.empty() ? unanswered : troubleText)});
            m.update({{"info",
                       {{"text", "以下是您的回答摘要"},
                        {"nodeId", 8},
                        {"nodeType", 308},
                        {"marks", Json::array()}}},
                      {"categories", categories.dump()},
                      {"options", Json::array({option("确认无误", "trigger_next")})}});
            return {m};
        }
        case 8: {
            Json m = header(202, chatId, 9);
            // Sleep: twice the choice's score (0 to 3) and one point for each sign reported, of
            // 10; tension: the slider's value, of 10.
            int sleepScore = int(signs.size());
            for (const Json& answer : sleep) sleepScore += 2 * int(numberAt(answer, "score", 0));
            const auto dim = [](const char* id, const char* text, int score, int total) {
                const double share = double(score) / total;
                const std::string level = share < 0.4 ? "较低" : share < 0.7 ? "中等" : "较高";
                return Json{{"explain", std::string(text) + "处于" + level + "水平"},
                            {"originalTotal", total},
                            {"original", score},
                            {"result", level},
                            {"dimId", id},
                            {"score", score},
                            {"text", text},
                            {"testTotal", total},
                            {"value", nullptr},
                            {"settleType", 0},
                            {"addition", nullptr}};
            };
            m.update({{"img", ""},
                      {"dims", Json::array({dim("A", "睡眠", sleepScore, 10),
                                            dim("B", "紧张", int(tensionValue), 10)})},
                      {"jsonId", kServerQuizId},
                      {"mode", 0},
                      {"options", Json::array({option("下一步", "trigger_next")})},
                      {"showScoreBar", true}});
            return {m};
        }
        case 9: {
            Json m = header(537, chatId, 10);
            m.update({{"text", "提交？"},
                      {"style", "row"},
                      {"options", Json::array({option("确认", "submit_confirm"),
                                               option("取消", "submit_cancel")})}});
            return {m};
        }
        default:
            return {};
    }
}

void CardFlowScript::sendStep(const GatewaySession& session, qint64 chatId, const Room& room) {
    const QList<Json> frames =
        room.tplId == kMediaQuizId      ? media_flow::step(room.step, chatId, _settings.siteUrl)
        : room.tplId == kExerciseQuizId ? exercise_flow::step(room.step, chatId, _settings.siteUrl)
                                        : step(room.step, chatId, room.answers);
    for (const Json& message : frames) session.send(chatFrame(gateway::kCardMessageCmd, message));
    if (room.tplId != kMediaQuizId || !media_flow::movesOnByItself(room.step)) return;
    // Gone with the connection; does nothing when the room moved on or closed meanwhile.
    const int shown = room.step;
    QTimer::singleShot(media_flow::kViewOnlyMs, session.socket, [this, session, chatId, shown] {
        const auto it = _rooms.find(chatId);
        if (it == _rooms.end() || it->step != shown) return;
        ++it->step;
        sendStep(session, chatId, *it);
    });
}

void CardFlowScript::runServerQuiz(const GatewaySession& session, qint64 chatId) {
    _rooms.insert(chatId, Room{session.accountId, 0});
    _latestByAccount.insert(session.accountId, chatId);
    sendStep(session, chatId, _rooms.value(chatId));
}

void CardFlowScript::joined(const GatewaySession& session, qint64 chatId, qint64 tplId) {
    if (tplId == kServerQuizId) {
        session.send(chatFrame(gateway::kNoPerChatEventCmd, tableInfo(chatId, "演示问卷")));
        runServerQuiz(session, chatId);
    } else if (tplId == kMediaQuizId) {
        _rooms.insert(chatId, Room{session.accountId, 0, kMediaQuizId, 0});
        _latestByAccount.insert(session.accountId, chatId);
        session.send(chatFrame(gateway::kNoPerChatEventCmd, tableInfo(chatId, "媒体演示问卷")));
        sendStep(session, chatId, _rooms.value(chatId));
    } else if (tplId == kExerciseQuizId) {
        _rooms.insert(chatId, Room{session.accountId, 0, kExerciseQuizId, 0});
        _latestByAccount.insert(session.accountId, chatId);
        session.send(
            chatFrame(gateway::kNoPerChatEventCmd, tableInfo(chatId, exercise_flow::kTitle)));
        sendStep(session, chatId, _rooms.value(chatId));
    } else if (tplId == biosignal_flow::kQuizId) {
        _rooms.insert(chatId, Room{session.accountId, 0, biosignal_flow::kQuizId, 0});
        _latestByAccount.insert(session.accountId, chatId);
        session.send(chatFrame(gateway::kNoPerChatEventCmd, biosignal_flow::tableInfo(chatId)));
        session.send(chatFrame(gateway::kCardMessageCmd, biosignal_flow::breathCard(chatId)));
    } else if (tplId == kLocalQuizId) {
        _rooms.insert(chatId, Room{session.accountId, 0, kLocalQuizId, 0});
        _latestByAccount.insert(session.accountId, chatId);
        session.send(chatFrame(gateway::kNoPerChatEventCmd, tableInfo(chatId, "本地演示问卷")));
        Json flow = framework::json::parse(flowFixture(QStringLiteral("settle_report_finish")));
        flow["chatFlowType"] = 7;
        // The fixture names its questions after their node ids; the demo numbers them in the
        // order the user meets them.
        int number = 0;
        for (auto& [key, node] : flow["nodes"].items()) {
            if (node["data"].value("nodeType", qint64(0)) != 209) continue;
            const std::string text = "问题 " + std::to_string(++number);
            node["data"]["text"] = text;
            node["label"] = text;
        }
        Json start = header(118, chatId, 1);
        start["tplId"] = kLocalQuizId;
        start["info"] = flow["nodes"]["1"]["data"];
        start["flowInfo"] = flow;
        session.send(chatFrame(gateway::kCardMessageCmd, start));
        // The start node's card; its "开始" is the first action the local engine takes.
        Json welcome = header(400, chatId, 1);
        welcome.update({{"tplId", kLocalQuizId},
                        {"content", "本问卷在本机完成。"},
                        {"options", Json::array({option("开始", "trigger_next")})},
                        {"ttsVoice", nullptr}});
        session.send(chatFrame(gateway::kCardMessageCmd, welcome));
    }
}

void CardFlowScript::userAction(const GatewaySession& session, const Json& body) {
    qint64 chatId = body.contains("chatId") && body["chatId"].is_number_integer()
                        ? body["chatId"].get<qint64>()
                        : -1;
    if (chatId <= 0) chatId = _latestByAccount.value(session.accountId, -1);
    const auto it = _rooms.find(chatId);
    if (it == _rooms.end() || it->accountId != session.accountId) return;
    Room& room = *it;
    const QString type = textOf(body, "type");
    if (room.tplId == kLocalQuizId) {
        // The engine hands the flow back after its finish step: the closing card follows.
        if (type != QStringLiteral("trigger_next")) return;
        Json end = header(400, chatId, 9);
        end.update({{"tplId", kLocalQuizId},
                    {"text", "恭喜完成🎉"},
                    {"content", "问卷结束"},
                    {"options", Json::array({option("结束", "bye")})},
                    {"ttsVoice", 0}});
        session.send(chatFrame(gateway::kCardMessageCmd, end));
        _rooms.erase(it);
        return;
    }
    if (room.tplId == biosignal_flow::kQuizId) {
        // The report's "结束" ends the assessment; its "save" needs no answer.
        if (type == QStringLiteral("trigger_next")) _rooms.erase(it);
        return;
    }
    if (room.tplId == kExerciseQuizId) {
        exerciseAction(session, chatId, room, body);
        return;
    }
    if (room.tplId == kMediaQuizId && mediaAction(session, chatId, room, type)) return;
    const int last = room.tplId == kMediaQuizId ? media_flow::stepCount() : stepCount();
    if (type == QStringLiteral("next_ques")) {
        // Kept for the question's next showing and for the summary; a later answer replaces it.
        const qint64 nodeId = numberAt(body, "nodeId");
        const std::optional<Json> answer = framework::json::tryParse(textOf(body, "data").toUtf8());
        if (nodeId > 0 && answer) room.answers.insert(nodeId, *answer);
    }
    if (type == kBack) {
        room.step = std::max(0, room.step - 1);
    } else if (type == QStringLiteral("submit_confirm") && room.step == stepCount() - 1) {
        Json redirect = header(0, chatId, -1);
        redirect.update({{"page", ""}, {"navigateTo", false}, {"navigateBack", true}});
        session.send(chatFrame(gateway::kRedirectCmd, redirect));
        _rooms.erase(it);
        return;
    } else if (type != kRefresh && type != QStringLiteral("submit_cancel") &&
               room.step < last - 1) {
        ++room.step;
    }
    sendStep(session, chatId, room);
}

void CardFlowScript::flowAction(const GatewaySession& session, const Json& body) {
    qint64 chatId = body.contains("chatId") && body["chatId"].is_number_integer()
                        ? body["chatId"].get<qint64>()
                        : -1;
    if (chatId <= 0) chatId = _latestByAccount.value(session.accountId, -1);
    const auto it = _rooms.constFind(chatId);
    if (it == _rooms.cend() || it->accountId != session.accountId ||
        it->tplId != biosignal_flow::kQuizId ||
        textOf(body, "type") != QStringLiteral("trigger_report")) {
        return;
    }
    session.send(chatFrame(gateway::kCardMessageCmd, biosignal_flow::reportCard(chatId)));
}

void CardFlowScript::exerciseAction(const GatewaySession& session, qint64 chatId, Room& room,
                                    const Json& body) {
    const QString type = textOf(body, "type");
    if (type == kBack || type == kRefresh) {
        if (type == kBack) room.step = std::max(0, room.step - 1);
        room.upload.clear();
        sendStep(session, chatId, room);
        return;
    }
    if (type == QStringLiteral("upload_stream")) {
        const std::optional<QString> piece = exercise_flow::uploadPiece(body);
        if (exercise_flow::takesUpload(room.step) && piece) {
            room.upload += *piece;
        } else {
            qCWarning(lcDevServer) << "exercise flow: upload piece refused on step" << room.step;
        }
        return;
    }
    if (type == QStringLiteral("upload_stop")) {
        const std::optional<QSize> size = exercise_flow::takesUpload(room.step)
                                              ? exercise_flow::uploadedJpegSize(room.upload)
                                              : std::nullopt;
        qCInfo(lcDevServer) << "exercise flow: upload of" << room.upload.size()
                            << "Base64 characters on step" << room.step << "gives"
                            << (size ? *size : QSize());
        room.upload.clear();
        if (!size) return;
        if (!exercise_flow::isOcrStep(room.step)) {
            session.send(
                chatFrame(gateway::kCardMessageCmd, exercise_flow::imageReceipt(chatId, *size)));
        } else if (!_settings.ocrSilent) {
            session.send(chatFrame(gateway::kCardMessageCmd, exercise_flow::ocrResult(chatId)));
        }
        return;
    }
    QString why;
    switch (exercise_flow::judge(room.step, body, &why)) {
        case exercise_flow::Verdict::repeated:
            ++room.repeatedNexts;
            qCWarning(lcDevServer) << "exercise flow: repeated trigger_next on step" << room.step
                                   << "dropped," << room.repeatedNexts << "so far";
            return;
        case exercise_flow::Verdict::refused:
            qCWarning(lcDevServer).noquote() << "exercise flow: action refused:" << why;
            return;
        case exercise_flow::Verdict::advance:
            break;
    }
    if (room.step + 1 < exercise_flow::stepCount()) {
        ++room.step;
        room.upload.clear();
        sendStep(session, chatId, room);
        return;
    }
    Json redirect = header(0, chatId, -1);
    redirect.update(
        {{"tplId", kExerciseQuizId}, {"page", ""}, {"navigateTo", false}, {"navigateBack", true}});
    session.send(chatFrame(gateway::kRedirectCmd, redirect));
    _rooms.remove(chatId);
}

bool CardFlowScript::mediaAction(const GatewaySession& session, qint64 chatId, Room& room,
                                 const QString& type) {
    if (!media_flow::isCollection(room.step)) return false;
    if (type == QStringLiteral("speech_stream")) {
        session.send(
            chatFrame(gateway::kCardMessageCmd, media_flow::transcript(++room.words, chatId)));
        return true;
    }
    if (type != QStringLiteral("text_input")) return false;
    Json redirect = header(0, chatId, -1);
    redirect.update(
        {{"tplId", kMediaQuizId}, {"page", ""}, {"navigateTo", false}, {"navigateBack", true}});
    session.send(chatFrame(gateway::kRedirectCmd, redirect));
    _rooms.remove(chatId);
    return true;
}

}  // namespace devserver
