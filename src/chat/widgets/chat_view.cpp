#include "chat/widgets/chat_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/stores/embedding_store.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/chat.h"
#include "chat/widgets/chat/chat_composer.h"
#include "chat/widgets/chat/chat_voice_input_backend.h"
#include "chat/widgets/chat_list.h"
#include "chat/widgets/dialog/alert_dialog_view.h"
#include "chat/widgets/panel/audio_recorder_panel.h"
#include "chat/widgets/panel/choice_panels.h"
#include "chat/widgets/panel/result_panels.h"
#include "chat/widgets/state/chat_conversation_core.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json_text_form.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router.h"
#include "framework/platform/task_outcome.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/dialogs.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/agent_status_messages.h"
#include "models/messages/alert_dialog_message.h"
#include "models/messages/history_message.h"
#include "models/messages/media_messages.h"
#include "models/messages/question_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/table_info_message.h"
#include "models/messages/text_messages.h"

namespace chat {

namespace {

using framework::Json;
namespace gateway = framework::gateway;

const QString kGeneralTopic = QStringLiteral("onSocketMsg_11");
// The reasoning row of a streamed reply, beside its answer row of the same message id.
const QString kReasonRowSuffix = QStringLiteral(":146");

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QString compact(const Json& value) { return QString::fromStdString(value.dump()); }

template <class T>
std::shared_ptr<T> decodeAs(const Json& data) {
    return std::make_shared<T>(T::fromJson(data));
}

std::shared_ptr<models::EnteringMessage> typingPlaceholder() {
    return std::make_shared<models::EnteringMessage>(models::EnteringMessage::placeholder());
}

}  // namespace

ChatView::ChatView(ChatViewSettings settings, Deps deps, QWidget* parent)
    : QWidget(parent),
      _settings(settings),
      _deps(std::move(deps)),
      _chat(new Chat({.picker = _deps.picker})),
      _text(new framework::TextEditingController({}, this)),
      _keyId(settings.keyId),
      _topic(kGeneralTopic) {
    _user.id = _deps.userId.value_or(-1);
    _accountId = _user.id;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_chat);
    _chat->setUser(_user);
    _chat->setBottomGap(_settings.bottomGap);
    _chat->setOnMessageDoubleTap(
        [this](const std::shared_ptr<models::MessageBody>& message) { onDoubleTap(message); });

    connect(&_streamFrame, &framework::StreamFrameClock::due, this, &ChatView::showStreamed);

    _messages = {typingPlaceholder()};
    if (_settings.chatId < 1) {
        QPointer<ChatView> self(this);
        _initHandle = framework::Application::on(
            kGeneralTopic,
            [self](const QVariant& argument) {
                const auto* data = framework::socketDataIn(argument);
                if (self && data) self->onChatMsgInit(*data);
            },
            true);
    } else {
        subscribe(_settings.chatId);
    }
    loadMessages();
    redraw();
}

ChatView::~ChatView() {
    detach();
    for (const QString& path : std::as_const(_speechFiles)) SpeechFileStore::remove(path);
}

void ChatView::detach() {
    if (_initHandle) framework::Application::off(kGeneralTopic, _initHandle);
    if (_topicHandle) framework::Application::off(_topic, _topicHandle);
    _initHandle = _topicHandle = 0;
}

void ChatView::setChatId(qint64 chatId) {
    _settings.chatId = chatId;
    if (chatId > 0) subscribe(chatId);
}

void ChatView::subscribe(qint64 chatId) {
    const QString topic = framework::EventType::buildSubMsg(chatId);
    if (chatId <= 0 || (_topicHandle && topic == _topic)) return;
    if (_initHandle) framework::Application::off(kGeneralTopic, _initHandle);
    _initHandle = 0;
    if (_topicHandle) framework::Application::off(_topic, _topicHandle);
    _chatId = chatId;
    _topic = topic;
    QPointer<ChatView> self(this);
    _topicHandle = framework::Application::on(
        _topic,
        [self](const QVariant& argument) {
            const auto* data = framework::socketDataIn(argument);
            if (self && data) self->onChatMessageReceived(*data);
        },
        true);
}

void ChatView::onChatMsgInit(const framework::SocketData& data) {
    if (!data.data.is_object() || data.data.empty()) return;
    if (data.cmd != gateway::kNoPerChatEventCmd) return;
    try {
        subscribe(models::TableInfoMessage::fromJson(data.data).chatId);
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "chat view join answer dropped:" << error.what();
    }
}

void ChatView::onChatMessageReceived(const framework::SocketData& data) {
    if (!data.data.is_object() || data.data.empty()) return;
    ChatIncomingEvent event = ChatIncomingEvent::from(data.cmd, data.data);
    const int type = int(event.messageType.value_or(-1));
    // A frame's effect may close the view (a redirect back): nothing of it runs on then.
    const QPointer<ChatView> self(this);
    std::optional<QCoro::Task<>> waiting;
    try {
        if (auto effect = reduceIncomingEvent(std::move(event), _keyId))
            waiting = runChatEffect(std::move(*effect));
    } catch (const std::exception& error) {
        if (self) frameFinished(type, QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        framework::detail::logBoundFailure(QStringLiteral("chat view frame"),
                                           std::current_exception());
        return;
    }
    if (!self) return;
    if (!waiting) {
        frameFinished(type, std::nullopt);
        return;
    }
    framework::bindTo(
        this, framework::outcomeOf(std::move(*waiting)),
        [this, type](const framework::TaskOutcome<bool>& outcome) {
            frameFinished(type, outcome.error ? std::optional(framework::errorText(outcome.error))
                                              : std::nullopt);
        },
        QStringLiteral("chat view frame"));
}

void ChatView::frameFinished(int type, const std::optional<QString>& error) {
    if (error) {
        qCWarning(lcChat).noquote() << "ChatView frame dropped, type" << type << ":" << *error;
        Q_EMIT frameDropped(type, *error);
    } else {
        Q_EMIT frameHandled(type);
    }
}

std::optional<QCoro::Task<>> ChatView::runChatEffect(ChatEffect effect) {
    if (auto* load = std::get_if<ChatEffectSetKeyIdAndLoadMessages>(&effect)) {
        _keyId = load->chatId;
        redraw();
        loadMessages();
        redraw();
    } else if (auto* loader = std::get_if<ChatEffectUpdateVectorLoader>(&effect)) {
        _vectorLoader = loader->info;
        if (_deps.embeddings) _deps.embeddings->autoCache(loader->info);
    } else if (std::holds_alternative<ChatEffectNavigateBack>(effect)) {
        if (_deps.navigateBack) {
            _deps.navigateBack();
        } else if (framework::Router* router = framework::Router::of(this);
                   router && router->canPop()) {
            router->pop(QVariant());
        }
    } else if (auto* process = std::get_if<ChatEffectProcessIncomingEvent>(&effect)) {
        return handleChatMessageSocketData(process->event.command, *process->event.messageType,
                                           std::move(process->event.data));
    }
    return std::nullopt;
}

std::optional<QCoro::Task<>> ChatView::handleChatMessageSocketData(int command, qint64 type,
                                                                   Json data) {
    // Any frame ends the wait the dots show, also one that adds nothing to the list.
    if (clearEntering()) redraw();
    data["id"] = chat_conversation_core::ensureMessageId(data).toStdString();
    switch (type) {
        case 7:
            addMessage(decodeAs<models::ImageMessage>(data), 7);
            break;
        case 8:
            addMessage(decodeAs<models::GifMessage>(data), 7);
            break;
        case 100:
            addMessage(decodeAs<models::TextMessage>(data), 100);
            break;
        case 103:
            addMessage(decodeAs<models::EnteringMessage>(data), std::nullopt);
            break;
        case 117: {
            QList<framework::OptionItem> options;
            try {
                const auto list = data.find("options");
                if (list == data.end() || !list->is_array())
                    throw framework::JsonTypeError("options", "array");
                for (const Json& item : *list)
                    options.append(framework::OptionItem::fromJson(item));
            } catch (const std::exception& error) {
                qCWarning(lcChat) << "发生转换错误" << error.what();
                options.clear();
            }
            if (!options.isEmpty()) setPanel(buildOptions(options));
            break;
        }
        case 123: {
            auto message = decodeAs<models::SummaryMessage>(data);
            QList<models::CategoryItemData> categories;
            const Json parsed =
                framework::json::tryParse(message->categories.toUtf8()).value_or(Json());
            if (parsed.is_array()) {
                for (const Json& item : parsed)
                    categories.append(models::CategoryItemData::fromJson(item));
            }
            setPanel(new SummaryPanel(message, categories, [this] {
                userAction(QStringLiteral("trigger_next"), QString(), QString());
                removePanel();
            }));
            break;
        }
        case 130:
            addMessage(decodeAs<models::MarkdownMessage>(data), 130);
            break;
        case 132:
        case 146:
        case 544:
        case 545:
            onStream(command, type, data);
            break;
        case 136:
            addMessage(decodeAs<models::ProgressTextMessage>(data), std::nullopt);
            framework::Application::emit(framework::EventType::workProgress);
            break;
        case 137:
            onSpeech(data);
            break;
        case 200: {
            _lastOptions = decodeAs<models::OptionsMessage>(data);
            if (_lastOptions->multiple) {
                setPanel(new MultiOptionsPanel(
                    _lastOptions->options,
                    [this](const QString& answer, const QList<framework::OptionItem>& chosen) {
                        QStringList names;
                        Json list = Json::array();
                        for (const auto& option : chosen) {
                            names << option.displayText();
                            list.push_back(option.toJson());
                        }
                        qCInfo(lcChat) << "selectedOptions: " << names;
                        removePanel();
                        addUserTextMessage(answer);
                        userAction(QStringLiteral("multi"), answer, compact(list));
                        redraw();
                    }));
            } else {
                setPanel(buildOptions(_lastOptions->options));
            }
            break;
        }
        case 202: {
            auto message = decodeAs<models::DimsReportMessage>(data);
            setPanel(new QuizReportPanel(message, [this] {
                removePanel();
                userAction(QStringLiteral("trigger_next"), QString(), QString());
            }));
            break;
        }
        case 203: {
            auto message = decodeAs<models::InputMessage>(data);
            auto backend = _deps.voiceBackend
                               ? _deps.voiceBackend()
                               : std::make_unique<ChatVoiceInputBackend>(_deps.lobby);
            setPanel(new ChatViewInputBar(
                message, _text,
                [this](QString t, QString text, QString extra) -> QCoro::Task<> {
                    auto sent =
                        sendTextMessage(std::move(t), std::move(text), SendData(std::move(extra)));
                    co_await std::move(sent);
                },
                std::move(backend)));
            break;
        }
        case 211: {
            auto message = decodeAs<models::QuizRadioMessage>(data);
            setPanel(new QuizRadioPanel(message, [this](const models::ChoiceItemData& choice,
                                                        const models::NextQuizData& answer) {
                removePanel();
                userAction(QStringLiteral("next_ques"), compact(choice.toJson()),
                           compact(answer.toJson()), int(answer.nodeId));
            }));
            break;
        }
        case 500: {
            auto message = decodeAs<models::AudioRecorderMessage>(data);
            setPanel(new AudioRecorderPanel(
                message->stream,
                [this](QString t, QString text, QString d) {
                    userAction(std::move(t), std::move(text), std::move(d));
                },
                [this] { removePanel(); }, _deps.recorder ? _deps.recorder() : nullptr));
            break;
        }
        case 503: {
            auto message = decodeAs<models::RecordsMessage>(data);
            setPanel(new RecordsPanel(message->records, [this] {
                removePanel();
                userAction(QStringLiteral("trigger_next"), QString(), QString());
            }));
            break;
        }
        case 504: {
            const auto message = models::TextToSpeechMessage::fromJson(data);
            if (!message.bytesContent.isEmpty()) showSpeech(message.bytesContent);
            break;
        }
        case 507:
            framework::Application::emit(
                framework::EventType::agentState,
                QVariant::fromValue(models::AgentStateMessage::fromJson(data)));
            redraw();
            break;
        case 508:
            framework::Application::emit(
                framework::EventType::agentChange,
                QVariant::fromValue(models::AgentChangeMessage::fromJson(data)));
            redraw();
            break;
        case 509:
            framework::Application::emit(
                framework::EventType::sessionRecord,
                QVariant::fromValue(models::SessionRecordMessage::fromJson(data)));
            break;
        case 515:
            models::TextSelectionMessage::fromJson(data);
            redraw();
            break;
        case 535:
            redraw();
            break;
        case 537:
            return showAlertDialog(std::move(data));
        case 543:
            addMessage(decodeAs<models::RecommendsMessage>(data), std::nullopt);
            break;
        default:
            break;
    }
    return std::nullopt;
}

void ChatView::onStream(int command, qint64 type, const Json& data) {
    const bool any = _settings.acceptAnyStreamCommand;
    const auto otherChat = [this](qint64 chatId) {
        return chatId != -1 && _chatId != -1 && chatId != _chatId;
    };
    if (type == 132) {
        if (!any && command != gateway::kStreamTextCmd && command != gateway::kStreamTextNewCmd)
            return;
        auto chunk = decodeAs<models::StreamTextMessage>(data);
        if (otherChat(chunk->chatId)) return;
        if (auto live = _texts.value(chunk->id)) {
            live->append(chunk->content);
            live->isStop = chunk->isStop;
            streamed(live->id, chunk->isStop);
        } else {
            if (auto reason = _reasons.value(chunk->id)) insertHistoryData(*reason, 146);
            _texts.insert(chunk->id, chunk);
            _messages.prepend(chunk);
            streamed();
        }
        if (chunk->isStop) insertHistoryData(*_texts.value(chunk->id), 132);
    } else if (type == 146) {
        if (!any && command != gateway::kStreamReasonCmd && command != gateway::kStreamReasonNewCmd)
            return;
        auto chunk = decodeAs<models::StreamReasonMessage>(data);
        if (otherChat(chunk->chatId)) return;
        if (auto live = _reasons.value(chunk->id)) {
            live->content += chunk->content;
            live->isStop = chunk->isStop;
            streamed(live->id, chunk->isStop);
        } else {
            _reasons.insert(chunk->id, chunk);
            _messages.prepend(chunk);
            streamed();
        }
    } else if (type == 544) {
        auto event = models::AgentProcessMessage::fromJson(data);
        if (auto live = _agents.value(event.id)) {
            live->append(std::move(event));
            _chat->messageChanged(live->id);
        }
        redraw();
    } else if (type == 545) {
        auto agent = decodeAs<models::AgentReadyMessage>(data);
        _agents.insert(agent->id, agent);
        _messages.prepend(agent);
        redraw();
    }
}

void ChatView::onSpeech(const Json& data) {
    auto message = decodeAs<models::StreamAsrMessage>(data);
    if (!_activeSpeech && !message->isStop) {
        _activeSpeech = message;
        _activeSpeech->update(message->recentContent, message->tempContent, message->state);
        _messages.prepend(_activeSpeech);
    } else if (_activeSpeech && !message->isStop) {
        _activeSpeech->update(message->recentContent, message->tempContent, message->state);
        _chat->messageChanged(_activeSpeech->id);
    } else if (message->isStop && _activeSpeech) {
        const auto text = std::make_shared<models::TextMessage>(models::TextMessage::fromPartial(
            _activeSpeech->author, _activeSpeech->content(), _activeSpeech->id));
        if (!text->content.isEmpty()) {
            _activeSpeech.reset();
            userAction(QStringLiteral("text_input"), text->content, QString());
            insertHistoryData(*text, 100);
            removePanel();
        }
    }
    redraw();
}

void ChatView::addMessage(std::shared_ptr<models::MessageBody> message,
                          std::optional<int> historyType) {
    _messages.prepend(message);
    redraw();
    if (historyType) insertHistoryData(*message, *historyType);
}

void ChatView::addUserTextMessage(const QString& text) {
    auto message = std::make_shared<models::TextMessage>();
    message->author = _user;
    message->id = newId();
    message->timestamp = nowMs();
    message->content = text;
    addMessage(message, 100);
}

void ChatView::insertHistoryData(const models::MessageBody& message, int historyType) {
    if (!_settings.keepHistory || !_deps.history) return;
    const QString rowId = historyType == 146 ? message.id + kReasonRowSuffix : message.id;
    try {
        _deps.history->insert(rowId, compact(message.toJson()), historyType, _settings.tableType,
                              _settings.modeType, _settings.tplId, _keyId, nowMs(), _accountId);
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "chat history write failed (non-fatal):" << error.what();
    }
}

void ChatView::loadMessages() {
    if (!_settings.keepHistory || !_deps.history) return;
    QList<framework::LocalChatHistory> rows;
    try {
        rows = _deps.history->listByKeyId(_keyId, _settings.tplId, _settings.tableType, _accountId);
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "chat history read failed (non-fatal):" << error.what();
        return;
    }
    if (rows.isEmpty()) return;
    clearEntering();
    for (const framework::LocalChatHistory& row : rows) {
        if (!row.jsonData || row.jsonData->isEmpty()) continue;
        try {
            const Json json = framework::json::parse(*row.jsonData);
            _messages.prepend(models::historyMessageFromJson(json));
        } catch (const std::exception& error) {
            qCWarning(lcChat) << "chat history row skipped:" << error.what();
        }
    }
}

bool ChatView::clearEntering() {
    if (_messages.isEmpty() || _messages.first()->type != 103) return false;
    _messages.removeFirst();
    return true;
}

void ChatView::addEntering() {
    auto entering = std::make_shared<models::EnteringMessage>();
    entering->id = newId();
    entering->author = models::MessageUser::anonymous();
    entering->timestamp = nowMs();
    _messages.prepend(entering);
}

QCoro::Task<> ChatView::sendTextMessage(QString type, QString text, SendData data) {
    if (text.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入内容"));
        co_return;
    }
    const auto finish = [this] {
        _text->setText(QString());
        addEntering();
        redraw();
    };
    if (_vectorLoader && _deps.embeddings) {
        const auto sendIds = [this, type, text, finish](QList<qint64> ids) {
            Json list = Json::array();
            for (qint64 id : ids) list.push_back(id);
            userAction(type, text, compact(Json{{"ids", list}}));
            finish();
        };
        // Named: g++ 12 destroys the temporaries of a co_await expression twice.
        auto query =
            framework::bindAwait(this, _deps.embeddings->queryIds(text, *_vectorLoader), sendIds);
        co_await std::move(query);
        co_return;
    }
    if (auto* upload = std::get_if<models::UploadStreamData>(&data)) {
        auto image = std::make_shared<models::ImageMessage>();
        image->author = _user;
        image->id = newId();
        image->name = upload->text;
        image->base64 = upload->base64;
        image->mediaType = upload->mediaType;
        addMessage(image, 7);
        models::UploadStreamData sent = *upload;
        sent.base64.clear();
        userAction(type, text, compact(sent.toJson()));
    } else {
        addUserTextMessage(text);
        userAction(type, text, std::get<QString>(data));
    }
    finish();
}

void ChatView::setPanel(QWidget* panel) {
    _panel = panel;
    _chat->setBottomWidget(panel);
}

void ChatView::removePanel() {
    // Later: the panel's own press may be what removes it.
    if (_panel) {
        QWidget* panel = _panel;
        _panel = nullptr;
        panel->hide();
        _chat->setBottomWidget(nullptr);
    }
}

QWidget* ChatView::buildOptions(QList<framework::OptionItem> options) {
    if (options.isEmpty() && _lastOptions) options = _lastOptions->options;
    auto* panel = new QWidget;
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(16, 10, 16, 30);
    auto* group = new QWidget;
    auto* flow = new framework::FlowLayout(8, 8, group);
    flow->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Qt 6.4 names no colour scheme: a dark window is dark mode.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    const QString tint = dark ? QStringLiteral("#7BB662") : QStringLiteral("#438AFF");
    for (const framework::OptionItem& option : options) {
        auto* button = new QPushButton(option.text.value_or(QString()));
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1; "
                                             "border-radius: 5px; padding: 6px 14px; }")
                                  .arg(tint));
        connect(button, &QPushButton::clicked, this, [this, option] {
            userAction(option.type.value_or(QString()), option.text.value_or(QString()),
                       framework::json::textForm(option.toJson()));
            removePanel();
            addUserTextMessage(option.text.value_or(QString()));
        });
        flow->addWidget(button);
    }
    outer->addWidget(group);
    return panel;
}

void ChatView::showSpeech(const QString& base64) {
    framework::bindTo(
        this, SpeechFileStore::writeOnWorker(base64.toLatin1()),
        [this](std::optional<QString> path) {
            if (!path) return;
            _speechFiles.append(*path);
            if (!isVisible()) return;
            framework::AudioPlayQueue::instance().add(framework::AudioPlay{*path});
            Q_EMIT speechQueued(*path);
        },
        QStringLiteral("textToSpeech"));
}

QCoro::Task<> ChatView::showAlertDialog(Json data) {
    const auto message = models::AlertDialogMessage::fromJson(data);
    auto* view = new AlertDialogView(message, _deps.chatMgr);
    framework::CustomAlertDialogOptions options;
    options.barrierDismissible = false;
    // The dialog closes with the view; its answer is logged only while the view is shown.
    const auto logResult = [this](QVariant result) {
        if (result.isValid() && isVisible())
            qCInfo(lcChat).noquote() << "前一个窗口返回的内容是:" << result.toString();
    };
    auto shown = framework::bindAwait(
        this, framework::showCustomAlertDialog(view, this, QString(), options), logResult);
    co_await std::move(shown);
}

void ChatView::userAction(QString type, QString text, QString data, int nodeId) {
    framework::fireAndForget(
        _deps.chatMgr->userAction(std::move(type), std::move(text), std::move(data), nodeId),
        QStringLiteral("chat view action"));
}

void ChatView::onDoubleTap(const std::shared_ptr<models::MessageBody>& message) {
    QString content;
    if (auto text = std::dynamic_pointer_cast<models::TextMessage>(message)) {
        content = text->content;
    } else if (auto stream = std::dynamic_pointer_cast<models::StreamTextMessage>(message)) {
        content = stream->content;
    } else if (auto reason = std::dynamic_pointer_cast<models::StreamReasonMessage>(message)) {
        content = reason->content;
    } else {
        return;
    }
    QGuiApplication::clipboard()->setText(content);
    framework::Application::toast(QStringLiteral("复制成功"));
}

void ChatView::clearMessages() {
    _messages.clear();
    _texts.clear();
    _reasons.clear();
    _agents.clear();
    _activeSpeech.reset();
    redraw();
}

void ChatView::redraw() { _chat->setMessages(_messages); }

void ChatView::streamed(const QString& grown, bool ended) {
    if (grown.isEmpty())
        _streamCame = true;
    else
        _grown.insert(grown);
    // A new streamed message and a stream's end show at once; growth waits for its frame.
    _streamFrame.mark(!grown.isEmpty() && !ended);
}

void ChatView::showStreamed() {
    _streamFrame.takeFrame();
    for (const QString& id : std::exchange(_grown, {})) _chat->messageChanged(id);
    // While a streamed text is open the list's end advances in steps.
    const bool open =
        std::any_of(_texts.cbegin(), _texts.cend(), [](const auto& text) { return !text->isStop; });
    _chat->list()->setGrowthStep(open ? framework::VirtualListView::kStreamGrowthStep : 0);
    // Only a new message changes the entries; a grown one redraws its own row.
    if (std::exchange(_streamCame, false)) redraw();
}

}  // namespace chat
