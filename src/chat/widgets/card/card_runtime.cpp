#include "chat/widgets/card/card_runtime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <string>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/card_view_state_model.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/controller/asr_stream_controller.h"
#include "chat/widgets/dialog/alert_dialog_view.h"
#include "chat/widgets/state/chat_conversation_core.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/dialogs.h"
#include "models/agent/htp/ocr_htp_info.h"
#include "models/api/user_api.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/alert_dialog_message.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/media_messages.h"
#include "models/messages/message_types.h"
#include "models/messages/question_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/table_info_message.h"
#include "models/messages/text_card_message.h"

namespace chat {

namespace {

using framework::Json;
namespace json = framework::json;

const QString kGeneralTopic = framework::EventType::onSocketMsg + QStringLiteral("11");
const QString kNext = QStringLiteral("trigger_next");
const QString kNextQuestion = QStringLiteral("next_ques");

// The types that show a card.
const QSet<qint64> kCardTypes = {2,   3,   7,   8,   12,  123, 129, 130, 143, 144,
                                 145, 200, 202, 206, 208, 210, 211, 212, 213, 215,
                                 221, 222, 223, 224, 314, 400, 402, 530, 531, 560};
constexpr qint64 kAlertDialogType = 537;

QString dumpText(const Json& value) { return QString::fromStdString(value.dump()); }

// The recognised form as the "ocrResult" JSON, with the record's keys in its order. A field the
// recognition left unread (absent, null or not a text) is null, so the answer it names keeps what
// the user typed; the record itself requires every field.
Json recognisedForm(const Json& response) {
    Json result = models::OcrHtpInfo{}.toJson();
    for (auto& [key, value] : result.items()) {
        const auto found = response.is_object() ? response.find(key) : response.end();
        value = found != response.end() && found->is_string() ? *found : Json(nullptr);
    }
    return result;
}

// Whether `frame` holds the integer `value` under "tplId" (an unsigned one compares equal).
bool holdsTplId(const Json& frame, qint64 value) {
    const auto it = frame.find("tplId");
    return it != frame.end() && it->is_number_integer() && *it == Json(value);
}

bool holdsId(const Json& frame, const std::string& value) {
    const auto it = frame.find("id");
    return it != frame.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

// The frame's node id, -1 when it has none or not as a whole number (which the frame's own
// reading reports).
qint64 nodeIdOrNone(const Json& frame) {
    const auto it = frame.find("nodeId");
    return it != frame.end() && it->is_number_integer() ? it->get<qint64>() : -1;
}

template <class T>
std::shared_ptr<T> decodeAs(const Json& payload) {
    return std::make_shared<T>(T::fromJson(payload));
}

}  // namespace

CardRuntime::CardRuntime(Deps deps, QObject* parent) : QObject(parent), _d(std::move(deps)) {
    Q_ASSERT(_d.model && _d.services.chatMgr && _d.asr && _d.slider && _d.host);
}

CardRuntime::~CardRuntime() { dispose(); }

void CardRuntime::start() {
    if (_started) return;
    _started = true;
    _d.model->topic = kGeneralTopic;
    QPointer<CardRuntime> self(this);
    _clearHandle = framework::Application::on(
        framework::EventType::clear_msg,
        [self](const QVariant&) {
            if (self) self->onClearMsg();
        },
        true);
    _initHandle = framework::Application::on(
        kGeneralTopic,
        [self](const QVariant& argument) {
            const auto* data = framework::socketDataIn(argument);
            if (self && data) self->onCardMsgInit(*data);
        },
        true);
}

void CardRuntime::dispose() {
    if (!_started) return;
    _started = false;
    if (_initHandle) framework::Application::off(kGeneralTopic, _initHandle);
    if (_clearHandle) framework::Application::off(framework::EventType::clear_msg, _clearHandle);
    if (_topicHandle) framework::Application::off(_d.model->topic, _topicHandle);
    _initHandle = _clearHandle = _topicHandle = 0;
    _d.services.chatMgr->clearMessages();
    for (const auto& path : std::as_const(_speechFiles)) SpeechFileStore::remove(path);
    _speechFiles.clear();
}

void CardRuntime::onCardMsgInit(const framework::SocketData& data) {
    if (!data.data.is_object() || data.data.empty()) return;
    try {
        _d.model->chatId = json::optInt(data.data, "chatId").value_or(-1);
        const auto widgetId = json::optInt(data.data, "widgetId");
        if (widgetId == -1 && !_switched) {
            _switched = true;
            framework::Application::off(kGeneralTopic, _initHandle);
            _initHandle = 0;
            _d.model->topic = framework::EventType::buildSubMsg(_d.model->chatId);
            QPointer<CardRuntime> self(this);
            _topicHandle = framework::Application::on(
                _d.model->topic,
                [self](const QVariant& argument) {
                    const auto* data = framework::socketDataIn(argument);
                    if (self && data) self->onChatMessageReceived(*data);
                },
                true);
            _d.services.chatMgr->updateChatId(_d.model->chatId);
        }
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "CardRuntime frame dropped:" << error.what();
        Q_EMIT frameDropped(-1, QString::fromUtf8(error.what()));
        return;
    }
    onChatMessageReceived(data);
}

void CardRuntime::onChatMessageReceived(const framework::SocketData& data) {
    if (!data.data.is_object() || data.data.empty()) return;
    handle(data.data);
}

void CardRuntime::handle(const Json& frame) {
    qint64 type = -1;
    try {
        const qint64 tplId = json::optInt(frame, "tplId").value_or(-1);
        const std::string id = chat_conversation_core::ensureMessageId(frame).toStdString();
        // Read in place unless a key needs its normal form: a copy would copy every option.
        std::optional<Json> normalised;
        if (!holdsTplId(frame, tplId) || !holdsId(frame, id)) {
            normalised = frame;
            (*normalised)["tplId"] = tplId;
            (*normalised)["id"] = id;
        }
        const Json& payload = normalised ? *normalised : frame;
        const auto typeValue = json::optInt(payload, "type");
        if (!typeValue) {
            qCWarning(lcChat).noquote()
                << QStringLiteral("CardRuntime 收到缺少 type 的消息: ") + dumpText(payload);
            return;
        }
        type = *typeValue;
        // The card answered, back after its answer ended with a gateway connection: the answer
        // is on its way again and the waiting placeholder stays.
        if ((kCardTypes.contains(type) || type == kAlertDialogType) &&
            _d.services.chatMgr->resendsLostAnswer(type, nodeIdOrNone(payload)))
            return;
        auto& model = *_d.model;
        // An agent-process event (a form's recognition among them) is no card: the shown card
        // keeps its presentation.
        if (type != 544) model.presentation = CardRegistry::presentationForType(type);

        const auto pre = payload.find("preCategories");
        if (pre != payload.end()) {
            try {
                if (!pre->is_array()) throw framework::JsonTypeError("preCategories", "array");
                if (!pre->empty()) {
                    QList<models::CategoryItemData> items;
                    for (const auto& item : *pre)
                        items.append(models::CategoryItemData::fromJson(item));
                    model.preCategories = items;
                } else if (type != 200) {
                    model.preCategories.clear();
                }
                model.categoriesExpanded = model.preCategories.size() < 2;
            } catch (const std::exception& error) {
                qCWarning(lcChat) << "发生转换错误" << error.what();
            }
        } else if (type != 200) {
            model.preCategories.clear();
        }
        if (const auto nodeId = json::optInt(payload, "nodeId"))
            _d.services.chatMgr->fixEngineCursorById(*nodeId);

        dispatch(type, payload);
    } catch (const std::exception& error) {
        qCWarning(lcChat).noquote()
            << "CardRuntime frame dropped, type" << type << ":" << error.what();
        Q_EMIT frameDropped(type, QString::fromUtf8(error.what()));
    }
}

void CardRuntime::dispatch(qint64 type, const Json& payload) {
    auto& model = *_d.model;
    switch (type) {
        case 0:
            return handleRedirect(payload);
        case 11: {
            const auto info = models::TableInfoMessage::fromJson(payload);
            model.tableInfo = info;
            model.title = info.title;
            return;
        }
        case 118:
            return handleStart(payload);
        case 132:
        case 146:
        case 544:
        case 545:
            return onStream(type, payload);
        case 137:
            return handleAsr(payload);
        case 504:
            return handleTextToSpeech(payload);
        case kAlertDialogType:
            framework::bindTo(
                this, handleAlertDialog(payload), [] {}, QStringLiteral("CardRuntime dialog"));
            return;
        default:
            break;
    }
    if (!kCardTypes.contains(type)) return;
    const auto decoder = models::messageDecoder(type);
    std::shared_ptr<models::MessageBody> message =
        decoder ? decoder(payload) : std::shared_ptr<models::MessageBody>();
    if (!message) return;

    switch (type) {
        case 123: {
            const auto& summary = static_cast<const models::SummaryMessage&>(*message);
            model.isStreaming = true;
            model.categoriesExpanded = true;
            if (!summary.categories.isEmpty()) {
                const Json list = framework::json::parse(summary.categories);
                if (!list.is_array()) throw framework::JsonTypeError("categories", "array");
                QList<models::CategoryItemData> items;
                for (const auto& item : list)
                    items.append(models::CategoryItemData::fromJson(item));
                if (!items.isEmpty()) model.preCategories = items;
            }
            model.options = summary.options;
            showCard(type, payload, message);
            return;
        }
        case 200: {
            const auto& options = static_cast<const models::OptionsMessage&>(*message);
            model.optionsMessage = options;
            model.options = options.options;
            showCard(type, payload, message);
            return;
        }
        case 208: {
            const auto& slider = static_cast<const models::SliderMessage&>(*message);
            if (showCard(type, payload, message))
                _d.slider->setValue(slider.info.value, slider.info.min);
            return;
        }
        case 210: {
            const auto& slider = static_cast<const models::QuizSliderMessage&>(*message);
            if (showCard(type, payload, message))
                _d.slider->setMaxMin(slider.info.max, slider.info.min);
            return;
        }
        // A media card's buttons are its node's options.
        case 2:
            model.options = static_cast<const models::AudioInfoMessage&>(*message).info.options;
            showCard(type, payload, message);
            return;
        case 3:
            model.options = static_cast<const models::VideoInfoMessage&>(*message).info.options;
            showCard(type, payload, message);
            return;
        case 12:
            model.options = static_cast<const models::PdfInfoMessage&>(*message).info.options;
            showCard(type, payload, message);
            return;
        case 223:
            model.matrixCategories = CardRegistry::buildMatrixCategories(
                static_cast<const models::MatrixMessage&>(*message));
            showCard(type, payload, message);
            return;
        case 224:
            _d.asr->update({}, {});
            showCard(type, payload, message);
            return;
        case 400: {
            const auto& text = static_cast<const models::CardTextMessage&>(*message);
            model.cardTextMessage = text;
            model.options = text.options.value_or(QList<framework::OptionItem>{});
            if (!model.options.isEmpty()) showCard(type, payload, message);
            _d.host->safeSetState([this] { _d.model->textCardState = 1; });
            return;
        }
        case 402: {
            const auto& input = static_cast<const models::CardInputMessage&>(*message);
            model.options = input.options.value_or(QList<framework::OptionItem>{});
            showCard(type, payload, message);
            return;
        }
        default:
            showCard(type, payload, message);
    }
}

CardCallbacks CardRuntime::callbacksFor(qint64 type, const models::MessageBody& message) {
    CardCallbacks callbacks;
    QPointer<CardRuntime> self(this);
    const qint64 nodeId = models::answerNodeId(message);
    auto* host = _d.host;

    switch (type) {
        case 7:
        case 8:
        case 202:
            callbacks.next = [self] {
                if (self) self->submit(kNext, {}, {}, -1);
            };
            break;
        case 130:
            callbacks.action = [self](const QString& t, const QString& text, const QString& data) {
                if (!self) return;
                self->direct(t, text, data, 0);
                self->rebuild();
            };
            break;
        case 530:
            callbacks.next = [self, nodeId] {
                if (!self) return;
                self->direct(kNext, {}, {}, nodeId);
                self->rebuild();
            };
            break;
        case 402:
            callbacks.action = [self](const QString& t, const QString& text, const QString& data) {
                if (self) self->throttledSubmit(t, text, data, -1);
            };
            break;
        case 223:
            // Throttled like the other answers, so a quick second press is dropped.
            callbacks.action = [self](const QString& t, const QString&, const QString& data) {
                if (self) self->throttledSubmit(t, {}, data, -1);
            };
            callbacks.recognitionStarted = [self] {
                if (self) self->showRecognitionDialog();
            };
            callbacks.recognitionFailed = [self] {
                if (self) self->endRecognition();
            };
            break;
        default:
            callbacks.next = [self, nodeId] {
                if (self) self->submit(kNext, {}, {}, nodeId);
            };
    }
    callbacks.pressed = [host](const QString& value, int index, bool selected) {
        host->onPressedOption(value, index, selected);
    };
    callbacks.multiConfirm = [host](const QString& label,
                                    const QList<framework::OptionItem>& chosen) {
        host->onMultiOptionConfirm(label, chosen);
    };
    if (type == 200 || type == 400) callbacks.closeText = [host] { host->onCloseText(); };

    callbacks.quizFill = [self](const QString& answer, const models::NextQuizData& next) {
        if (self)
            self->throttledSubmit(kNextQuestion, dumpText(Json(answer.toStdString())),
                                  dumpText(next.toJson()), next.nodeId);
    };
    callbacks.quizRadio = [self](const models::ChoiceItemData& choice,
                                 const models::NextQuizData& next) {
        if (self)
            self->throttledSubmit(kNextQuestion, dumpText(choice.toJson()), dumpText(next.toJson()),
                                  next.nodeId);
    };
    callbacks.quizSelect = [self](const QList<models::ChoiceItemData>& choices,
                                  const QList<models::NextQuizData>& next) {
        if (!self) return;
        Json chosen = Json::array();
        for (const auto& choice : choices) chosen.push_back(choice.toJson());
        Json nextList = Json::array();
        for (const auto& item : next) nextList.push_back(item.toJson());
        self->throttledSubmit(kNextQuestion, dumpText(chosen), dumpText(nextList),
                              next.isEmpty() ? -1 : next.first().nodeId);
    };
    callbacks.quizSlider = [self](const models::NextQuizData& next) {
        if (!self) return;
        const QString text = dumpText(next.toJson());
        self->throttledSubmit(kNextQuestion, text, text, next.nodeId);
    };
    callbacks.slider = [self, nodeId](int first, int second) {
        if (!self) return;
        // A single slider passes -1 as its second value; a real second value (0 included)
        // is sent as a range.
        const QString value = QString::number(first);
        const QString data =
            second == -1 ? value : QStringLiteral("[%1, %2]").arg(first).arg(second);
        self->throttledSubmit(kNext, value, data, nodeId);
    };
    callbacks.submit = [self](const QString& t, const QString& text, const QString& data,
                              qint64 node) {
        if (self) self->throttledSubmit(t, text, data, node);
    };
    return callbacks;
}

bool CardRuntime::showCard(qint64 type, const Json& payload,
                           std::shared_ptr<models::MessageBody> message,
                           std::function<void()> update) {
    CardBuildContext context;
    context.payload = payload;
    context.callbacks = callbacksFor(type, *message);
    context.services = _d.services;
    context.message = std::move(message);
    context.sliderController = _d.slider;
    context.options = _d.model->options;
    context.asr = _d.asr;
    context.theme = _d.model->theme;
    const auto result = CardRegistry::instance().build(type, context);
    if (result.placeholder || !result.card) {
        delete result.card;
        return false;
    }
    _d.host->resetBottomWidget(result.card);
    _d.model->presentation = result.presentation;
    if (type == 2 || type == 3 || type == 12) _d.host->onCloseText();
    _d.host->safeSetState(update ? std::move(update) : [] {});
    return true;
}

void CardRuntime::onStream(qint64 type, const Json& payload) {
    auto& model = *_d.model;
    model.isStreaming = true;
    if (type == 132) {
        auto message = decodeAs<models::StreamTextMessage>(payload);
        if (!model.summaryStream && message->isStart && !message->isStop) {
            model.summaryStream = message;
            model.lastScrollExtent = 0;
        } else if (model.summaryStream && !message->isStop &&
                   model.summaryStream->id == message->id) {
            model.summaryStream->append(message->content);
            autoScrollToBottom();
            _d.host->summaryGrew();
            return;
        } else if (message->isStop && model.summaryStream &&
                   model.summaryStream->id == message->id) {
            const auto options = payload.find("options");
            if (options == payload.end()) {
                model.options.clear();
            } else {
                try {
                    if (!options->is_array()) throw framework::JsonTypeError("options", "array");
                    QList<framework::OptionItem> items;
                    for (const auto& item : *options)
                        items.append(framework::OptionItem::fromJson(item));
                    if (!items.isEmpty()) model.options = items;
                } catch (const std::exception& error) {
                    qCWarning(lcChat) << "发生转换错误" << error.what();
                }
            }
            if (!model.options.isEmpty()) {
                CardBuildContext context;
                context.payload = payload;
                context.message = model.summaryStream;
                auto* host = _d.host;
                context.callbacks.multiConfirm =
                    [host](const QString& label, const QList<framework::OptionItem>& chosen) {
                        host->onMultiOptionConfirm(label, chosen);
                    };
                context.callbacks.pressed = [host](const QString& value, int index, bool selected) {
                    host->onStreamPressedOption(value, index, selected);
                };
                context.options = model.options;
                const auto result = CardRegistry::streamOptions(context);
                _d.host->resetBottomWidget(result.card);
                model.presentation = result.presentation;
            }
        }
        autoScrollToBottom();
        rebuild();
        return;
    }
    if (type == 146) {
        auto message = decodeAs<models::StreamReasonMessage>(payload);
        if (message->chatId != -1 && model.chatId != -1 && message->chatId != model.chatId) return;
        if (auto known = model.reasonById.value(message->id)) {
            known->append(message->content);
        } else {
            model.reasonById.insert(message->id, message);
            addMessage(message);
        }
        return;
    }
    if (type == 544) {
        const auto message = models::AgentProcessMessage::fromJson(payload);
        if (auto run = model.agentReadyById.value(message.id)) run->append(message);
        if (message.eventType == QStringLiteral("LlmResponseEvent")) {
            if (message.schema == QStringLiteral("OCR_HTP_INFO")) {
                _d.services.chatMgr->clearMessages();
                const auto data = payload.find("data");
                Json response = Json::object();
                if (data != payload.end() && data->is_object() && data->contains("response"))
                    response = (*data)["response"];
                framework::Application::emit(
                    QStringLiteral("ocrResult"),
                    QVariant::fromValue(dumpText(recognisedForm(response))));
                _d.host->dismissLoadingDialog();
                model.isRecognizing = false;
                rebuild();
                return;
            }
            if (message.schema == QStringLiteral("HTP_SUMMARY")) {
                _d.services.chatMgr->clearMessages();
                direct(kNext, {}, {}, -1);
            }
        }
        rebuild();
        return;
    }
    auto message = decodeAs<models::AgentReadyMessage>(payload);
    model.agentReadyById.insert(message->id, message);
    addMessage(message);
}

void CardRuntime::showRecognitionDialog() {
    if (!_d.host->isMounted() || _d.model->loadingDialog) return;
    _d.model->isRecognizing = true;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new framework::CircularSpinner(36), 0, Qt::AlignHCenter);
    auto* label = new QLabel(QStringLiteral("正在识别中..."));
    label->setObjectName(QStringLiteral("cardRecognitionText"));
    column->addWidget(label, 0, Qt::AlignHCenter);
    QWidget* context = _d.host->context();
    auto* dialog = new framework::CommonAlertDialog(content, {}, nullptr,
                                                    context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("cardRecognitionDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setDismissible(false);
    dialog->setLayerIfWindowShown();
    _d.model->loadingDialog = dialog;
    dialog->open();
    // A recognition that never answers does not hold the window.
    QPointer<CardRuntime> self(this);
    QPointer<QWidget> shown(dialog);
    QTimer::singleShot(_recognitionTimeoutMs, dialog, [self, shown] {
        if (!self || !shown || self->_d.model->loadingDialog != shown) return;
        self->endRecognition();
        framework::Application::toast(QStringLiteral("识别超时"));
    });
    rebuild();
}

void CardRuntime::endRecognition() {
    if (!_d.model->isRecognizing && !_d.model->loadingDialog) return;
    _d.host->dismissLoadingDialog();
    _d.model->isRecognizing = false;
    rebuild();
}

void CardRuntime::addMessage(std::shared_ptr<models::MessageBody> message) {
    _d.services.chatMgr->messageReceived(std::move(message));
    rebuild();
}

void CardRuntime::autoScrollToBottom() {
    auto* area = _d.host->scrollArea();
    if (!area) {
        qCDebug(lcChat) << "scrollController 没有客户端 " << area;
        return;
    }
    auto* bar = area->verticalScrollBar();
    if (bar->maximum() > _d.model->lastScrollExtent) {
        _d.model->lastScrollExtent = bar->maximum();
        bar->setValue(bar->maximum());
    }
}

void CardRuntime::handleRedirect(const Json& payload) {
    models::RedirectActionMessage redirect;
    try {
        redirect = models::RedirectActionMessage::fromJson(payload);
    } catch (const std::exception& error) {
        qCWarning(lcChat).noquote() << QStringLiteral("收到未知消息.. ") << error.what();
        return;
    }
    if (!redirect.navigateBack) return;
    _d.model->finished = true;
    _d.services.chatMgr->cleanLocalCache();
    if (_d.onClose)
        _d.onClose();
    else
        CardSideEffects::popIfPossible(_d.host->context(), QStringLiteral("refresh"));
}

void CardRuntime::handleAsr(const Json& payload) {
    auto message = decodeAs<models::StreamAsrMessage>(payload);
    auto& model = *_d.model;
    if (!message->isStop) {
        if (!model.asrMessage) model.asrMessage = message;
        model.asrMessage->update(message->recentContent, message->tempContent, message->state);
    }
    if (!model.asrMessage) return;
    // The content already ends with the temporary text.
    const QString content = model.asrMessage->content();
    _d.asr->update(model.asrMessage->recentContent, content);
    if (message->isStop && !content.isEmpty()) model.asrMessage.reset();
}

void CardRuntime::handleStart(const Json& payload) {
    const auto start = models::StartMessage::fromJson(payload);
    auto& model = *_d.model;
    model.theme = int(start.info.theme);
    const int mode = _d.host->executeModeFor(start);
    model.startTime = QDateTime::currentMSecsSinceEpoch();
    const bool saves = start.flowInfo && start.flowInfo->chatFlowType == 7;
    QPointer<CardRuntime> self(this);
    auto userApi = _d.services.userApi;
    _d.services.chatMgr->setupEngine(
        mode, start.flowInfo,
        [self, saves, userApi](models::QuizResultSaveItem item) -> QCoro::Task<> {
            if (self) self->_d.model->finished = true;
            if (!self || !saves || !userApi || !self->_d.model->tableInfo) co_return;
            const auto& info = *self->_d.model->tableInfo;
            models::QuizReportTarget target;
            target.chatId = info.chatId;
            target.groupId = info.groupId;
            target.nodeId = info.nodeId;
            target.parentId = info.parentId;
            target.targetId = info.targetId;
            target.taskId = info.taskId;
            target.twinId = info.twinId;
            target.productLine = framework::Config::productLine;
            target.startTime =
                self->_d.model->startTime.value_or(QDateTime::currentMSecsSinceEpoch());
            co_await userApi->saveQuizReport(std::move(item), target);
        });
}

void CardRuntime::handleTextToSpeech(const Json& payload) {
    models::TextToSpeechMessage message;
    try {
        message = models::TextToSpeechMessage::fromJson(payload);
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "TTS语音文件处理失败" << error.what();
        return;
    }
    if (message.bytesContent.isEmpty()) return;
    // Decoded and written on a worker. The watcher outlives the runtime, so a file finished
    // after the view has gone is removed instead of being left behind.
    using Result = std::pair<std::optional<QString>, QString>;
    auto* watcher = new QFutureWatcher<Result>();
    QPointer<CardRuntime> self(this);
    const qint64 originalLength = message.originalLength;
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, self, originalLength] {
                         const auto [path, error] = watcher->result();
                         watcher->deleteLater();
                         if (!path) {
                             qCWarning(lcChat) << "TTS语音文件处理失败" << error;
                             return;
                         }
                         if (!self || !self->_started) {
                             SpeechFileStore::remove(*path);
                             return;
                         }
                         self->speechWritten(*path, originalLength);
                     });
    watcher->setFuture(QtConcurrent::run([base64 = message.bytesContent.toLatin1()] {
        QString error;
        auto path = SpeechFileStore::write(base64, &error);
        return Result(path, error);
    }));
}

void CardRuntime::speechWritten(const QString& path, qint64 originalLength) {
    qCDebug(lcChat) << "file: " << path;
    qCDebug(lcChat).noquote() << "file: " << QFileInfo(path).size() << "/" << originalLength;
    _speechFiles.append(path);
    if (!_d.host->isMounted()) return;
    framework::AudioPlayQueue::instance().add(framework::AudioPlay{path});
    Q_EMIT speechQueued(path);
}

QCoro::Task<> CardRuntime::handleAlertDialog(Json payload) {
    const auto message = models::AlertDialogMessage::fromJson(payload);
    QPointer<CardRuntime> self(this);
    auto answer = [self](const framework::OptionItem& option) {
        if (!self) return;
        auto mgr = self->_d.services.chatMgr;
        self->_d.host->throttleUserAction([mgr, option] {
            framework::fireAndForget(
                mgr->userAction(option.type.value_or(QString()), option.text.value_or(QString()),
                                dumpText(option.toJson()), -1),
                QStringLiteral("CardRuntime dialog answer"));
        });
    };
    if (message.options.size() == 2) {
        const auto first = message.options[0];
        const auto second = message.options[1];
        framework::fireAndForget(
            [](QWidget* context, QString text, std::function<void()> yes, std::function<void()> no,
               QString yesText, QString noText) -> QCoro::Task<> {
                co_await CardSideEffects::confirm(context, text, yes, no, yesText, noText);
            }(
                                                    _d.host->context(), message.text,
                                                    [answer, first] { answer(first); },
                                                    [answer, second] { answer(second); },
                                                    first.text.value_or(QStringLiteral("确定")),
                                                    second.text.value_or(QStringLiteral("取消"))),
            QStringLiteral("CardRuntime confirm"));
        co_return;
    }
    auto* view = new AlertDialogView(message, _d.services.chatMgr);
    framework::CustomAlertDialogOptions options;
    options.barrierDismissible = false;
    co_await framework::showCustomAlertDialog(view, _d.host->context(), QString(), options);
}

void CardRuntime::submit(QString type, QString text, QString data, qint64 nodeId) {
    _d.host->showRefreshAndSubmitAction(std::move(type), std::move(text), std::move(data), nodeId,
                                        {});
}

void CardRuntime::throttledSubmit(QString type, QString text, QString data, qint64 nodeId) {
    QPointer<CardRuntime> self(this);
    _d.host->throttleUserAction([self, type, text, data, nodeId] {
        if (self) self->submit(type, text, data, nodeId);
    });
}

void CardRuntime::direct(QString type, QString text, QString data, qint64 nodeId) {
    framework::fireAndForget(_d.services.chatMgr->userAction(std::move(type), std::move(text),
                                                             std::move(data), int(nodeId)),
                             QStringLiteral("CardRuntime action"));
}

void CardRuntime::rebuild() {
    _d.host->safeSetState([] {});
}

void CardRuntime::onClearMsg() {
    QPointer<CardRuntime> self(this);
    _d.host->throttleUserAction([self] {
        if (!self || !self->_d.host->isMounted()) return;
        self->_d.host->scrollToTop();
        self->_d.model->cardTextMessage.reset();
        self->_d.model->presentation.reset();
        self->_d.host->showAutoRefreshAndSetState();
    });
}

}  // namespace chat
