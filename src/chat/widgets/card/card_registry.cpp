#include "chat/widgets/card/card_registry.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/quiz_explain_card.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/text_markdown_cards.h"
#include "framework/widgets/group_button/group_button_controller.h"
#include "models/messages/dataflow_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "models/nodes/quiz_node_data.h"

namespace chat {

namespace {

template <class T>
const T& as(const CardBuildContext& c) {
    const T* m = dynamic_cast<const T*>(c.message.get());
    if (!m) throw std::invalid_argument("the message is not of the card's class");
    return *m;
}

bool boolAt(const framework::Json& payload, const char* key) {
    const auto it = payload.find(key);
    return it != payload.end() && it->is_boolean() && it->get<bool>();
}

bool hasText(const framework::Json& payload) {
    const auto it = payload.find("text");
    return it != payload.end() && it->is_string() && !it->get<std::string>().empty();
}

OptionsCard* optionsCard(const CardBuildContext& c, bool multiple, qint64 nodeId, bool returnable,
                         QString value, bool textAttached) {
    OptionsCard::Config config;
    config.message = c.payload;
    config.multiple = multiple;
    config.options = c.options;
    config.nodeId = nodeId;
    config.returnable = returnable;
    config.value = std::move(value);
    config.onMultiConfirm = c.callbacks.multiConfirm;
    config.onSelected = c.callbacks.pressed;
    config.textAttached = textAttached;
    config.chatMgr = c.services.chatMgr;
    return new OptionsCard(std::move(config));
}

}  // namespace

CardPresentationSpec CardPresentationSpec::expanded() {
    return {CardLayoutMode::expanded, CardFooterPlacement::sticky, CardScrollBehavior::body};
}
CardPresentationSpec CardPresentationSpec::compact() {
    return {CardLayoutMode::compact, CardFooterPlacement::sticky, CardScrollBehavior::inherit};
}
CardPresentationSpec CardPresentationSpec::inlined() {
    return {CardLayoutMode::compact, CardFooterPlacement::inlineFooter,
            CardScrollBehavior::inherit};
}

QString cardLayoutModeName(CardLayoutMode mode) {
    return mode == CardLayoutMode::expanded ? QStringLiteral("CardLayoutMode.expanded")
                                            : QStringLiteral("CardLayoutMode.compact");
}

CardPresentationSpec CardRegistry::presentationForType(qint64 type) {
    switch (type) {
        case 129:
        case 130:
        case 144:
        case 145:
        case 202:
        case 210:
        case 211:
        case 212:
        case 213:
        case 215:
        case 221:
        case 222:
        case 223:
        case 314:
        case 530:
        case 531:
        case 560:
            return CardPresentationSpec::expanded();
        default:
            return CardPresentationSpec::compact();
    }
}

QList<MatrixSlot> CardRegistry::buildMatrixCategories(const models::MatrixMessage& message) {
    QList<MatrixSlot> answerSlots;
    for (const models::MatrixItemData& item : message.info.items) {
        models::BaseNodeData* node = nullptr;
        try {
            node = item.info();
        } catch (const framework::JsonDecodeError& e) {
            qCWarning(lcChat) << "matrix item skipped (non-fatal):" << e.what();
        }
        if (!node) continue;
        if (auto* radio = dynamic_cast<models::QuizRadioNodeData*>(node)) {
            answerSlots.append(models::NextQuizData{radio->nodeId, radio->dimId, -1});
        } else if (auto* select = dynamic_cast<models::QuizSelectNodeData*>(node)) {
            answerSlots.append(models::NextQuizData{select->nodeId, select->dimId, -1});
        } else if (auto* slider = dynamic_cast<models::QuizSliderNodeData*>(node)) {
            answerSlots.append(models::NextQuizData{slider->nodeId, slider->dimId, -1});
        } else {
            models::CategoryItemData slot;
            slot.nodeId = node->nodeId;
            slot.text = item.text;
            const auto key =
                item.nodeData.is_object() ? item.nodeData.find("key") : item.nodeData.end();
            if (key != item.nodeData.end() && key->is_string()) {
                slot.key = framework::json::utf8Text(key->get<std::string>());
            }
            slot.value = "";
            answerSlots.append(slot);
        }
    }
    return answerSlots;
}

std::optional<int> CardRegistry::radioSelection(const models::QuizRadioMessage& message) {
    for (int i = 0; i < message.info.options.size(); ++i) {
        if (message.index.contains(message.info.options[i].index)) return i;
    }
    return std::nullopt;
}

QList<int> CardRegistry::selectSelection(const QString& value, qsizetype choices) {
    QList<int> selected;
    for (const QString& part : value.split(QLatin1Char(','))) {
        if (part.isEmpty()) continue;
        bool ok = false;
        const int position = part.trimmed().toInt(&ok);
        if (!ok || position < 0 || position >= choices) {
            qCWarning(lcChat).noquote() << "preselected position skipped (non-fatal):" << part;
            continue;
        }
        selected.append(position);
    }
    return selected;
}

CardRenderResult CardRegistry::placeholderFor(const CardBuildContext& c) {
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 12);
    QString text;
    const auto it = c.payload.find("text");
    const auto content = c.payload.find("content");
    if (it != c.payload.end() && it->is_string()) {
        text = framework::json::utf8Text(it->get<std::string>());
    } else if (content != c.payload.end() && content->is_string()) {
        text = framework::json::utf8Text(content->get<std::string>());
    }
    if (text.isEmpty() && c.message) text = QString::number(c.message->type);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 1);
    QList<CardActionSpec> actions;
    if (c.callbacks.next) actions.append(CardActionSpec::continueAction(c.callbacks.next));
    if (c.message && c.message->returnable) {
        actions.append(
            CardActionSpec::backAction([mgr = c.services.chatMgr, node = c.message->nodeId] {
                CardSideEffects::triggerBackOf(mgr, node);
            }));
    }
    if (!actions.isEmpty()) column->addWidget(new CardActionBar(actions, {}));
    return {card, CardPresentationSpec::compact()};
}

CardRenderResult CardRegistry::streamOptions(const CardBuildContext& c) {
    const auto& stream = as<models::StreamTextMessage>(c);
    return {optionsCard(c, false, stream.nodeId, stream.returnable, {}, true),
            CardPresentationSpec::inlined()};
}

CardRegistry& CardRegistry::instance() {
    static CardRegistry registry;
    return registry;
}

void CardRegistry::registerBuilder(qint64 type, CardBuilder builder) {
    _builders.insert(type, std::move(builder));
}

CardRenderResult CardRegistry::build(qint64 type, const CardBuildContext& context) const {
    const auto it = _builders.constFind(type);
    return it != _builders.constEnd() ? (*it)(context) : placeholderFor(context);
}

CardRegistry::CardRegistry() {
    registerBuilder(123, [](const CardBuildContext& c) {
        const auto& m = as<models::SummaryMessage>(c);
        return CardRenderResult{
            optionsCard(c, boolAt(c.payload, "multiple"), m.nodeId, false, {}, true),
            CardPresentationSpec::inlined()};
    });
    registerBuilder(130, [](const CardBuildContext& c) {
        return CardRenderResult{
            new MarkdownCard(as<models::MarkdownMessage>(c), c.callbacks.action),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(200, [](const CardBuildContext& c) {
        const auto& m = as<models::OptionsMessage>(c);
        if (hasText(c.payload) && c.callbacks.closeText) c.callbacks.closeText();
        const auto style = c.payload.find("style");
        const bool bottom =
            style != c.payload.end() && style->is_string() && style->get<std::string>() == "bottom";
        return CardRenderResult{
            optionsCard(c, m.multiple, m.nodeId, m.returnable, m.value.value_or(QString()), false),
            bottom ? CardPresentationSpec::compact() : CardPresentationSpec::inlined()};
    });
    registerBuilder(202, [](const CardBuildContext& c) {
        return CardRenderResult{
            new QuizExplainCard(as<models::QuizExplainMessage>(c), c.callbacks.next),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(208, [](const CardBuildContext& c) {
        return CardRenderResult{new SliderCard(as<models::SliderMessage>(c), c.callbacks.slider,
                                               c.sliderController, c.services.chatMgr),
                                CardPresentationSpec::compact()};
    });
    registerBuilder(210, [](const CardBuildContext& c) {
        return CardRenderResult{
            new QuizSliderCard(as<models::QuizSliderMessage>(c), c.callbacks.quizSlider,
                               c.sliderController, c.services.chatMgr),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(211, [](const CardBuildContext& c) {
        const auto& m = as<models::QuizRadioMessage>(c);
        if (c.callbacks.closeText) c.callbacks.closeText();
        auto* controller = new framework::GroupButtonController(radioSelection(m));
        auto* card = new QuizRadioCard(m, c.callbacks.quizRadio, controller, c.services.chatMgr);
        controller->setParent(card);
        return CardRenderResult{card, CardPresentationSpec::expanded()};
    });
    registerBuilder(212, [](const CardBuildContext& c) {
        const auto& m = as<models::QuizSelectMessage>(c);
        if (c.callbacks.closeText) c.callbacks.closeText();
        auto* controller = new framework::GroupButtonController(
            std::nullopt, selectSelection(m.value, m.info.options.size()));
        auto* card = new QuizSelectCard(m, c.callbacks.quizSelect, controller, c.services.chatMgr);
        controller->setParent(card);
        return CardRenderResult{card, CardPresentationSpec::expanded()};
    });
    registerBuilder(222, [](const CardBuildContext& c) {
        return CardRenderResult{new QuizFillCard(as<models::QuizFillMessage>(c),
                                                 c.callbacks.quizFill, c.services.chatMgr),
                                CardPresentationSpec::expanded()};
    });
    registerBuilder(314, [](const CardBuildContext& c) {
        return CardRenderResult{
            new GeneratePlanCard(as<models::GeneratePlanMessage>(c), c.callbacks.next),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(400, [](const CardBuildContext& c) {
        const auto& m = as<models::CardTextMessage>(c);
        if (hasText(c.payload) && c.callbacks.closeText) c.callbacks.closeText();
        return CardRenderResult{
            optionsCard(c, boolAt(c.payload, "multiple"), m.nodeId, m.returnable, {}, true),
            CardPresentationSpec::compact()};
    });
    registerCardBuilders();
}

}  // namespace chat
