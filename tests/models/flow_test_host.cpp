#include "models/flow_test_host.h"

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "support/run_task.h"

namespace models_test {

using framework::Json;

namespace {

const QString kChatTopic = framework::EventType::onSocketMsg + QStringLiteral("11");

}  // namespace

FlowTestHost::FlowTestHost(models::engine::ChatFlowInfo flow, qint64 chatId,
                           models::engine::ChatEngine::SettleCallback settle,
                           models::engine::ChatEngine::FinishCallback finish) {
    if (!finish) {
        finish = [this](models::QuizResultSaveItem sheet) -> QCoro::Task<> {
            finished.append(std::move(sheet));
            co_return;
        };
    }
    engine = std::make_shared<models::engine::ChatEngine>(
        chatId, models::engine::ChatFlowContext(-1), std::move(flow), std::move(finish),
        std::move(settle));
    // Every event name the engine may raise goes through the bus's emit; record them all by
    // listening on both topics.
    const auto record = [this](const QString& event) {
        return [this, event](const QVariant& argument) {
            const auto payload = argument.value<framework::SocketData>();
            published.append({event, payload});
            if (event != kChatTopic) return;
            const qint64 nodeId = payload.data.value("nodeId", qint64(-1));
            if (nodeId != -1) engine->fixCursorById(nodeId);
        };
    };
    _handle = framework::Application::on(kChatTopic, record(kChatTopic), true);
    if (chatId > 0) {
        const QString perChat = framework::EventType::buildSubMsg(chatId);
        _perChat = perChat;
        _perChatHandle = framework::Application::on(perChat, record(perChat), true);
    }
}

FlowTestHost::~FlowTestHost() {
    engine->close();
    framework::Application::off(kChatTopic, _handle);
    if (!_perChat.isEmpty()) framework::Application::off(_perChat, _perChatHandle);
}

QList<Json> FlowTestHost::messages() const {
    QList<Json> out;
    for (const Published& p : published) {
        if (p.event == kChatTopic) out.append(p.payload.data);
    }
    return out;
}

Json FlowTestHost::last() const {
    const QList<Json> all = messages();
    return all.isEmpty() ? Json() : all.last();
}

bool FlowTestHost::start() { return testing_support::runTask(engine->startNext()); }

bool FlowTestHost::act(const QString& type, std::optional<QString> value) {
    return testing_support::runTask(engine->userAction(type, std::move(value)));
}

bool FlowTestHost::choose(qsizetype position) {
    const Json question = last();
    const Json& option = question["info"]["options"].at(size_t(position));
    const Json answer = {{"nodeId", question["info"]["nodeId"]},
                         {"dimId", question["info"]["dimId"]},
                         {"score", option["score"]},
                         {"index", position}};
    return act(QStringLiteral("next_ques"), QString::fromStdString(answer.dump()));
}

}  // namespace models_test
