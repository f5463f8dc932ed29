#include "client/features/subject/subject_data_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_view.h"
#include "client/features/subject/plain_map_text.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/route.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"

Q_LOGGING_CATEGORY(lcDataEntry, "client.dataentry")

namespace client {

namespace {

const QString kDataEntryTopic = QStringLiteral("onSocketMsg_11");
constexpr int kTableInfo = 11152;
constexpr int kSessionDestroyed = 11129;

}  // namespace

std::optional<SubjectDataEntryParams> SubjectDataEntryParams::from(
    const framework::RouteState& state) {
    SubjectDataEntryParams p;
    const std::pair<const char*, qint64*> segments[] = {
        {"tableType", &p.tableType},       {"jsonId", &p.jsonId},
        {"targetId", &p.targetId},         {"parentId", &p.parentId},
        {"groupId", &p.groupId},           {"nodeId", &p.nodeId},
        {"revertId", &p.revertId},         {"revertType", &p.revertType},
        {"revertNodeId", &p.revertNodeId}, {"twinId", &p.twinId}};
    for (const auto& [name, value] : segments) {
        bool ok = false;
        *value = state.pathParameter(QLatin1String(name)).toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    const QVariant phase = state.extraMap().value(QStringLiteral("phase"));
    if (phase.isValid()) {
        // The phase travels unquoted in the join data, so only a phase code may go there.
        static const QRegularExpression code(QStringLiteral("^\\d+[WMY]$"));
        const QString text = phase.toString();
        if (code.match(text).hasMatch()) {
            p.phase = text;
        } else {
            qCDebug(lcDataEntry) << "Phase is no phase code; the entry joins with 0W";
        }
    }
    return p;
}

framework::Json SubjectDataEntryParams::joinData() const {
    return {{"nodeId", nodeId},
            {"contentType", nullptr},
            {"productLine", 1},
            {"groupId", groupId},
            {"taskId", -1},
            {"parentId", parentId},
            {"targetId", targetId},
            {"twinId", twinId},
            {"revertId", revertId},
            {"revertType", revertType},
            {"revertNodeId", revertNodeId},
            {"journeyId", -1},
            {"dataId", -1},
            {"widgetId", -1},
            {"language", 1},
            {"params", {{"phase", phase.toStdString()}}}};
}

SubjectDataEntry::SubjectDataEntry(SubjectDataEntryParams params, chat::CardServices cards,
                                   QWidget* parent)
    : QWidget(parent),
      _params(std::move(params)),
      _mgr(cards.chatMgr),
      _joinText(encodePlainMapText(_params.joinData())),
      _appBar(new framework::PageAppBar(_title)) {
    QPointer<SubjectDataEntry> self(this);
    _handle = framework::Application::on(
        kDataEntryTopic,
        [self](const QVariant& argument) {
            if (self) self->onChatMessage(argument);
        },
        true);
    _view = new chat::CardView({.onClose = {},
                                .headerRow = nullptr,
                                .showType = chat::ShowType::doctor,
                                .services = std::move(cards)});
    _view->setMaximumWidth(600);
    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    // Full width up to 600, centred beyond it; an aligned view would get its empty size hint.
    row->addStretch(1);
    row->addWidget(_view, 1000);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _appBar->showBackWhenPoppable();
    layout->addWidget(_appBar);
    layout->addWidget(new framework::CommonContainer(centred, 0), 1);
    QTimer::singleShot(0, this, &SubjectDataEntry::join);
}

SubjectDataEntry::~SubjectDataEntry() {
    framework::Application::off(kDataEntryTopic, _handle);
    _mgr->leave();
    framework::Application::emit(framework::EventType::needRefreshTask, QString());
}

void SubjectDataEntry::join() {
    framework::fireAndForget(_mgr->join(int(_params.tableType), int(_params.jsonId), _joinText, 2),
                             QStringLiteral("Data entry join"));
}

void SubjectDataEntry::onChatMessage(const QVariant& argument) {
    const framework::SocketData* in = framework::socketDataIn(argument);
    if (!in) return;
    const framework::SocketData& frame = *in;
    if (!frame.data.is_object() || frame.data.empty()) return;
    if (frame.cmd == kSessionDestroyed) {
        // The new session's room names its chat id afresh in its first table-info frame.
        _chatId.reset();
        framework::Application::toast(QStringLiteral("连接服务中..."));
        join();
        return;
    }
    // Other frames are the card view's, which gives each one without a usable "id" a fresh one on
    // its own copy: the bus argument the other listeners share stays as the gateway sent it.
    if (frame.cmd != kTableInfo) return;
    const auto chatId = frame.data.find("chatId");
    if (chatId != frame.data.end() && chatId->is_number_integer()) {
        // The room is the one of the first table-info frame; another room's frames stay out.
        if (_chatId && *_chatId != chatId->get<qint64>()) return;
        _chatId = chatId->get<qint64>();
    }
    const auto title = frame.data.find("title");
    if (title == frame.data.end() || !title->is_string()) return;
    _title = framework::json::utf8Text(title->get<std::string>());
    _appBar->title()->setText(_title);
}

}  // namespace client
