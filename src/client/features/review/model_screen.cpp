#include "client/features/review/model_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/chat_view.h"
#include "client/features/review/components/dialog_prompts_editor.h"
#include "client/features/review/components/review_frames.h"
#include "framework/config/application.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"

namespace client {

namespace {

constexpr int kModelRoom = 14;
constexpr int kModelMode = 4;
const QString kModelTopic = QStringLiteral("onSocketMsg_11");

}  // namespace

ModelScreen::ModelScreen(Services services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    std::weak_ptr<chat::ChatMgr> chat = _services.chat;
    _editor = new DialogPromptsEditor([this, chat](const QString& type, const QString& text) {
        if (const auto mgr = chat.lock()) {
            framework::bindTo(
                this, mgr->userAction(type, text, QString(), -1), [] {},
                QStringLiteral("Sending a model room action"));
        }
    });
    const qint64 tplId = modelTplId();
    _view = new chat::ChatView(
        {.tableType = kModelRoom, .tplId = tplId, .keyId = -1, .modeType = 1, .keepHistory = true},
        {.chatMgr = _services.chat,
         .history = _services.history,
         .embeddings = _services.embeddings,
         .userId = _services.auth ? std::optional(_services.auth->userId()) : std::nullopt,
         .lobby = _services.lobby,
         .picker = _services.picker});

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->addWidget(_editor, 1);
    leftColumn->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    auto* clearButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton),
                                        QStringLiteral("清空上下文和历史对话"));
    auto* copyButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QStringLiteral("拷贝历史对话"));
    clearButton->setObjectName(QStringLiteral("clearContext"));
    copyButton->setObjectName(QStringLiteral("copyHistory"));
    connect(clearButton, &QPushButton::clicked, this, &ModelScreen::clear);
    connect(copyButton, &QPushButton::clicked, this, &ModelScreen::copy);
    buttons->addWidget(clearButton);
    buttons->addSpacing(10);
    buttons->addWidget(copyButton);
    leftColumn->addLayout(buttons);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new framework::PageAppBar(QStringLiteral("模型")));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new framework::CommonContainer(left, 370));
    row->addWidget(new framework::CommonContainer(_view, -1), 1);
    page->addLayout(row, 1);

    _listener = framework::Application::on(
        kModelTopic,
        [this](const QVariant& v) {
            if (const auto* frame = framework::socketDataIn(v)) onChatMessageReceived(*frame);
        },
        true);
    QTimer::singleShot(500, this, [this] {
        if (!_services.chat) return;
        framework::bindTo(
            this, _services.chat->join(kModelRoom, int(modelTplId()), QString(), kModelMode), [] {},
            QStringLiteral("Joining the model room"));
    });
}

ModelScreen::~ModelScreen() { framework::Application::off(kModelTopic, _listener); }

qint64 ModelScreen::modelTplId() const {
    return _services.auth ? _services.auth->jsons().value(QStringLiteral("model"), -1) : -1;
}

void ModelScreen::onChatMessageReceived(const framework::SocketData& frame) {
    const ReviewFrame read = readReviewFrame(frame, _roomChatId);
    switch (read.kind) {
        case ReviewFrame::Kind::joined:
            if (_roomChatId <= 0) {
                _roomChatId = read.chatId;
                _view->setChatId(read.chatId);
            }
            break;
        case ReviewFrame::Kind::models:
            _editor->setModels(read.models);
            break;
        case ReviewFrame::Kind::prompts:
            _editor->setConfiguration(read.prompts);
            break;
        default:
            break;
    }
}

void ModelScreen::clear() {
    if (_services.chat) {
        framework::bindTo(
            this, _services.chat->userAction(QStringLiteral("clear_context"), {}, {}, -1), [] {},
            QStringLiteral("Clearing the model room's context"));
    }
    if (_services.history && _services.auth) {
        _services.history->deleteByKeyId(-1, modelTplId(), _services.auth->userId());
    }
    if (_services.chat) _services.chat->clearMessages();
    _view->clearMessages();
}

QString ModelScreen::transcript(const QList<std::shared_ptr<models::MessageBody>>& messages,
                                qint64 userId) {
    QString text;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (const auto* t = dynamic_cast<const models::TextMessage*>(it->get())) {
            text +=
                (t->author.id == userId ? QStringLiteral("[用户]：") : QStringLiteral("[系统]："));
            text += t->content + QStringLiteral("\n\n");
        } else if (const auto* s = dynamic_cast<const models::StreamTextMessage*>(it->get())) {
            text += QStringLiteral("[模型]：") + s->content + QStringLiteral("\n\n");
        }
    }
    return text;
}

void ModelScreen::copy() {
    const QString text =
        transcript(_view->messages(), _services.auth ? _services.auth->userId() : -1);
    if (text.isEmpty()) {
        framework::Application::toast(QStringLiteral("没有历史对话"));
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    framework::Application::toast(QStringLiteral("复制成功"));
}

}  // namespace client
