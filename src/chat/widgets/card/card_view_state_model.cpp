#include "chat/widgets/card/card_view_state_model.h"

#include "chat/widgets/card/options_card.h"

namespace chat {

bool CardViewStateModel::hasTextCard() const {
    return textCardState == 1 && cardTextMessage && !cardTextMessage->content.isEmpty();
}

bool CardViewStateModel::isSingleOptionBottom() const {
    const auto* card = qobject_cast<const OptionsCard*>(bottomWidget.data());
    return card && card->optionCount() == 1;
}

void CardViewStateModel::clearSummaryStream() {
    summaryStream.reset();
    isStreaming = false;
    preCategories.clear();
}

CardStage resolveCardStage(bool messagesPresent, const CardViewStateModel& model) {
    if (model.isStreaming && model.summaryStream) return CardStage::timeline;
    if (model.isStreaming && messagesPresent && !model.isRecognizing) return CardStage::timeline;
    if ((model.cardTextMessage && model.cardTextMessage->content.size() > 350) ||
        model.preCategories.size() > 3) {
        return CardStage::anchoredFooter;
    }
    if (model.presentation &&
        model.presentation->footerPlacement == CardFooterPlacement::inlineFooter) {
        return CardStage::inlineFooter;
    }
    return CardStage::anchoredFooter;
}

}  // namespace chat
