#include "client/features/quiz/task_card_screen.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_view.h"
#include "client/data/services/shell_logging.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

namespace {

const QString kChatTopic = QStringLiteral("onSocketMsg_11");

qint64 extraInt(const QVariantMap& extra, const char* key, qint64 fallback) {
    const auto it = extra.constFind(QLatin1String(key));
    if (it == extra.constEnd()) return fallback;
    bool ok = false;
    const qint64 value = it->toLongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

TaskCardParams TaskCardParams::from(qint64 tableType, qint64 tplId, const QVariant& extra) {
    TaskCardParams p;
    p.tableType = tableType;
    p.tplId = tplId;
    if (extra.metaType() != QMetaType::fromType<QVariantMap>()) return p;
    const QVariantMap map = extra.toMap();
    p.taskId = extraInt(map, "taskId", p.taskId);
    p.twinId = extraInt(map, "twinId", p.twinId);
    p.userId = extraInt(map, "userId", p.userId);
    p.nodeId = extraInt(map, "nodeId", p.nodeId);
    p.productLine = extraInt(map, "productLine", p.productLine);
    p.groupId = extraInt(map, "groupId", p.groupId);
    p.parentId = extraInt(map, "parentId", p.parentId);
    p.flowType = extraInt(map, "flowType", p.flowType);
    return p;
}

framework::Json TaskCardParams::joinData() const {
    return {{"nodeId", nodeId},
            {"contentType", nullptr},
            {"productLine", productLine},
            {"groupId", groupId},
            {"taskId", -1},
            {"parentId", parentId},
            {"targetId", userId},
            {"twinId", twinId},
            {"revertId", -1},
            {"revertType", 0},
            {"revertNodeId", -1},
            {"journeyId", -1},
            {"dataId", -1},
            {"widgetId", -1},
            {"language", 1},
            {"params", framework::Json::object()}};
}

TaskCardScreen::TaskCardScreen(TaskCardParams params, chat::CardServices cards, QWidget* parent)
    : QWidget(parent),
      _params(params),
      _mgr(cards.chatMgr),
      _appBar(new framework::PageAppBar(_title)) {
    _appBar->showBackWhenPoppable();
    QPointer<TaskCardScreen> self(this);
    _handle = framework::Application::on(
        kChatTopic,
        [self](const QVariant& argument) {
            if (self) self->onChatMessage(argument);
        },
        true);

    _view = new chat::CardView({.onClose = {},
                                .headerRow = nullptr,
                                .showType = chat::ShowType::doctor,
                                .services = std::move(cards)});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_appBar);
    layout->addWidget(new framework::CommonContainer(_view, 0), 1);

    QTimer::singleShot(0, this, &TaskCardScreen::joinChat);
}

TaskCardScreen::~TaskCardScreen() {
    cancelEvent();
    _mgr->leave();
    framework::Application::emit(framework::EventType::needRefreshTask, QString());
}

void TaskCardScreen::joinChat() {
    qCDebug(lcShell).noquote()
        << QStringLiteral("组Id: %1 任务Id: %2").arg(_params.groupId).arg(_params.taskId);
    const std::optional<QString> taskId =
        _params.taskId == -1 ? std::nullopt : std::optional(QString::number(_params.taskId));
    framework::fireAndForget(_mgr->join(int(_params.tableType), int(_params.tplId),
                                        QString::fromStdString(_params.joinData().dump()), 2,
                                        int(_params.flowType), taskId),
                             QStringLiteral("task card join"));
}

void TaskCardScreen::onChatMessage(const QVariant& argument) {
    const framework::SocketData* frame = framework::socketDataIn(argument);
    if (!frame) return;
    const framework::Json& data = frame->data;
    if (!data.is_object() || data.empty()) return;
    const auto type = data.find("type");
    if (type == data.end() || !type->is_number_integer() || type->get<qint64>() != 11) return;
    const auto title = data.find("title");
    if (title != data.end() && title->is_string()) {
        _title = framework::json::utf8Text(title->get<std::string>());
        _appBar->title()->setText(_title);
    }
    cancelEvent();
}

void TaskCardScreen::cancelEvent() {
    if (_handle == 0) return;
    framework::Application::off(kChatTopic, _handle);
    _handle = 0;
}

}  // namespace client
