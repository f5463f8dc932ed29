#include "chat/widgets/card/matrix_card.h"

#include <QVBoxLayout>
#include <cmath>

#include "chat/chat_logging.h"
#include "chat/widgets/card/matrix/matrix_ocr_flow.h"
#include "chat/widgets/card/matrix/matrix_viewport.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/quiz_node_data.h"

namespace chat {

namespace {

constexpr double kFooterHeight = 72;

}  // namespace

MatrixCard::MatrixCard(models::MatrixMessage message, std::shared_ptr<QList<MatrixSlot>> categories,
                       Action action, std::function<void()> onRecognitionStart,
                       std::function<void()> onRecognitionFailed, Deps deps, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _categories(categories ? std::move(categories) : std::make_shared<QList<MatrixSlot>>()),
      _action(std::move(action)),
      _onRecognitionStart(std::move(onRecognitionStart)),
      _onRecognitionFailed(std::move(onRecognitionFailed)) {
    qCDebug(lcChat).noquote() << QStringLiteral("布局类信息 %1").arg(_message.info.layoutMode);
    _ocrFlow = new MatrixOcrFlow(deps.chatMgr, deps.scanner, deps.picker, this);

    MatrixViewport::Options options;
    options.bounded = true;
    options.isDesktop = deps.isDesktop;
    if (_message.info.isShowOcr) options.onOcr = [this] { openOcr(); };
    _viewport = new MatrixViewport(_message, _categories.get(), options);

    auto* footer = new CardActionBar({CardActionSpec::continueAction([this] { submit(); })},
                                     {QMargins(60, 6, 60, 6)});
    CardStageOptions stageOptions;
    stageOptions.anchoredFooterHeight = kFooterHeight;
    stageOptions.bodyScrollsItself = true;
    _stage = new CardStageContainer(CardStage::anchoredFooter, _viewport, footer, stageOptions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stage);

    _ocrListener = framework::Application::on(
        QStringLiteral("ocrResult"), [this](const QVariant& payload) { ocrResult(payload); }, true);
}

MatrixCard::~MatrixCard() {
    framework::Application::off(QStringLiteral("ocrResult"), _ocrListener);
    _ocrFlow->dispose();
}

const models::MatrixItemData* MatrixCard::queryItem(qint64 nodeId) const {
    for (const models::MatrixItemData& item : _message.info.items) {
        models::BaseNodeData* node = nullptr;
        try {
            node = item.info();
        } catch (const framework::JsonDecodeError&) {
            continue;
        }
        if (node && node->nodeId == nodeId) return &item;
    }
    return nullptr;
}

bool MatrixCard::isCategoryAnswered(const MatrixSlot& entry) const {
    if (const auto* plain = std::get_if<models::CategoryItemData>(&entry)) {
        const framework::Json& value = plain->value;
        if (value.is_null()) return false;
        if (value.is_number())
            return !(value.get<double>() < 0) && !std::isnan(value.get<double>());
        if (value.is_string()) {
            if (!value.get<std::string>().empty()) return true;
            const auto* item = queryItem(plain->nodeId);
            const auto* input =
                item ? dynamic_cast<const models::InputNodeData*>(item->info()) : nullptr;
            return input && !input->required;
        }
        return true;
    }
    const auto& quiz = std::get<models::NextQuizData>(entry);
    const auto* item = queryItem(quiz.nodeId);
    const models::BaseNodeData* node = item ? item->info() : nullptr;
    const bool scored = quiz.score >= 0;  // NaN is not
    if (dynamic_cast<const models::QuizRadioNodeData*>(node)) return quiz.index && scored;
    if (dynamic_cast<const models::QuizSelectNodeData*>(node))
        return quiz.items && !quiz.items->isEmpty() && scored;
    if (dynamic_cast<const models::QuizSliderNodeData*>(node)) return scored;
    return true;
}

QString MatrixCard::categoryTitle(const MatrixSlot& entry) const {
    if (const auto* plain = std::get_if<models::CategoryItemData>(&entry))
        return plain->text.value_or(QString());
    const auto& quiz = std::get<models::NextQuizData>(entry);
    if (const auto* item = queryItem(quiz.nodeId)) {
        const QString title = item->text.trimmed();
        if (!title.isEmpty()) return title;
        if (const auto* node = item->info(); node && !node->text.isEmpty()) return node->text;
    }
    return quiz.text.value_or(QString());
}

framework::Json MatrixCard::categoriesJson(const QList<MatrixSlot>& categories) {
    framework::Json list = framework::Json::array();
    for (const MatrixSlot& entry : categories) {
        if (const auto* plain = std::get_if<models::CategoryItemData>(&entry)) {
            list.push_back(plain->toJson());
        } else {
            list.push_back(std::get<models::NextQuizData>(entry).toJson());
        }
    }
    return list;
}

void MatrixCard::submit() {
    if (_sent) return;
    for (const MatrixSlot& entry : std::as_const(*_categories)) {
        if (const auto* plain = std::get_if<models::CategoryItemData>(&entry)) {
            qCDebug(lcChat).noquote()
                << QStringLiteral("nodeId: %1, key: %2, value length: %3")
                       .arg(plain->nodeId)
                       .arg(plain->key)
                       .arg(plain->value.is_string() ? plain->value.get<std::string>().size()
                                                     : plain->value.dump().size());
        } else {
            const auto& quiz = std::get<models::NextQuizData>(entry);
            qCDebug(lcChat).noquote() << QStringLiteral("nodeId: %1, items: %2")
                                             .arg(quiz.nodeId)
                                             .arg(quiz.items ? QString::number(quiz.items->size())
                                                             : QStringLiteral("null"));
        }
        if (!isCategoryAnswered(entry)) {
            framework::Application::emit(
                QStringLiteral("toast"),
                categoryTitle(entry) + QStringLiteral(" 未填写,请填写后继续"));
            return;
        }
    }
    _sent = true;
    if (_action)
        _action(QStringLiteral("trigger_next"),
                QString::fromStdString(categoriesJson(*_categories).dump()));
}

void MatrixCard::ocrResult(const QVariant& payload) {
    framework::Json result = framework::Json::object();
    if (payload.typeId() == QMetaType::QString) {
        try {
            framework::Json parsed = framework::json::parse(payload.toString());
            if (parsed.is_object()) result = std::move(parsed);
        } catch (const std::exception& error) {
            qCWarning(lcChat) << "ocrResult is no JSON object (non-fatal):" << error.what();
        }
    }
    _lastOcrResult = result;
    qCDebug(lcChat).noquote() << QStringLiteral("ocrResult: %1 keys").arg(result.size());
    for (MatrixSlot& entry : *_categories) {
        auto* plain = std::get_if<models::CategoryItemData>(&entry);
        if (!plain) continue;
        const auto found = result.find(plain->key.toStdString());
        if (found == result.end() || found->is_null()) continue;
        plain->value = *found;
    }
    _viewport->setMessage(_message);
}

void MatrixCard::openOcr() {
    framework::bindTo(
        this, _ocrFlow->showOcrOptions(this, _onRecognitionStart, _onRecognitionFailed), [] {},
        QStringLiteral("OCR options"));
}

}  // namespace chat
