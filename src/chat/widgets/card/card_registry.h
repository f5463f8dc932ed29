#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "chat/widgets/card/card_services.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/quiz_cards.h"
#include "chat/widgets/card/slider_cards.h"
#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"
#include "models/messages/message_body.h"
#include "models/messages/question_messages.h"
#include "models/nodes/category_item_data.h"
#include "models/nodes/next_quiz_data.h"

namespace chat {

class AsrStreamController;
class CardSliderController;

enum class CardLayoutMode { compact, expanded };
enum class CardFooterPlacement { sticky, inlineFooter };
enum class CardScrollBehavior { body, inherit };

// How the card view lays a card out; only the three presets are used.
struct CardPresentationSpec {
    CardLayoutMode layoutMode = CardLayoutMode::compact;
    CardFooterPlacement footerPlacement = CardFooterPlacement::sticky;
    CardScrollBehavior scrollBehavior = CardScrollBehavior::inherit;

    static CardPresentationSpec expanded();
    static CardPresentationSpec compact();
    static CardPresentationSpec inlined();
    bool operator==(const CardPresentationSpec&) const = default;
};

// The card for the bottom of the card view (owned by the view once it is set) and its layout.
struct CardRenderResult {
    QWidget* card = nullptr;
    CardPresentationSpec presentation;
    // The empty card of a data visual the view does not show.
    bool placeholder = false;
};

// An answer slot of the question matrix: a scored answer or a plain value.
using MatrixSlot = std::variant<models::NextQuizData, models::CategoryItemData>;

// The callbacks the card runtime prepares for the cards; a card uses the ones of its kind.
struct CardCallbacks {
    std::function<void()> next;  // "trigger_next"
    OptionsCard::Selected pressed;
    OptionsCard::MultiConfirm multiConfirm;
    std::function<void()> closeText;
    std::function<void(const QString& type, const QString& text, const QString& data)> action;
    QuizRadioCard::Submit quizRadio;
    QuizSelectCard::Submit quizSelect;
    QuizFillCard::Submit quizFill;
    QuizSliderCard::Submit quizSlider;
    SliderCard::Submit slider;
    // The matrix card began recognising a picture: the view shows its recognition dialog.
    std::function<void()> recognitionStarted;
    // The started recognition cannot answer (its picture could not be sent): the dialog closes.
    std::function<void()> recognitionFailed;
    // The card view's throttled submit step, for the cards that answer with their own type.
    std::function<void(const QString& type, const QString& text, const QString& data,
                       qint64 nodeId)>
        submit;
};

// What a builder gets: the frame as received, its decoded message, the callbacks, the view's
// services and slider controller and the options the runtime keeps for the card.
struct CardBuildContext {
    framework::Json payload = framework::Json::object();
    std::shared_ptr<models::MessageBody> message;
    CardCallbacks callbacks;
    CardServices services;
    CardSliderController* sliderController = nullptr;
    QList<framework::OptionItem> options;
    // The view's recognised text and the conversation's theme, for the collection card.
    AsrStreamController* asr = nullptr;
    int theme = 1;
};

using CardBuilder = std::function<CardRenderResult(const CardBuildContext&)>;

// Turns a typed chat message into its card. The cards built here are registered at start;
// other subsystems add theirs with registerBuilder. A type without a builder gets a placeholder:
// the message's text (or its type number), "继续" when there is a next callback and "上一步"
// when the message is returnable. UI thread only.
class CardRegistry {
public:
    // The table with this package's builders.
    static CardRegistry& instance();

    void registerBuilder(qint64 type, CardBuilder builder);
    bool hasBuilder(qint64 type) const { return _builders.contains(type); }
    // The card of `type`; throws what the builder throws (a message that is not of its class).
    CardRenderResult build(qint64 type, const CardBuildContext& context) const;
    // The options that follow a streamed summary's stop.
    static CardRenderResult streamOptions(const CardBuildContext& context);

    static CardPresentationSpec presentationForType(qint64 type);
    static QList<MatrixSlot> buildMatrixCategories(const models::MatrixMessage& message);
    // The positions of the message's "index" list that the radio card starts with: the first
    // choice whose index is listed, or none.
    static std::optional<int> radioSelection(const models::QuizRadioMessage& message);
    // The positions "a,b,…" of a multiple choice's "value"; parts that are not integers or name
    // no choice are logged and skipped.
    static QList<int> selectSelection(const QString& value, qsizetype choices);
    static CardRenderResult placeholderFor(const CardBuildContext& context);
    // The builders of the date, media, report and activity cards (card_builders.cpp).
    void registerCardBuilders();

private:
    CardRegistry();

    QHash<qint64, CardBuilder> _builders;
};

QString cardLayoutModeName(CardLayoutMode mode);

}  // namespace chat
