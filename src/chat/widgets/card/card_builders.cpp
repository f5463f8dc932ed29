// The builders of the date, media, report and activity cards.
#include <stdexcept>

#include "chat/widgets/card/audio_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/datepicker_card.h"
#include "chat/widgets/card/video_card.h"
#include "models/messages/media_messages.h"

namespace chat {

namespace {

template <class T>
const T& messageAs(const CardBuildContext& c) {
    const T* m = dynamic_cast<const T*>(c.message.get());
    if (!m) throw std::invalid_argument("the message is not of the card's class");
    return *m;
}

}  // namespace

void CardRegistry::registerCardBuilders() {
    registerBuilder(2, [](const CardBuildContext& c) {
        return CardRenderResult{
            new AudioCard(messageAs<models::AudioInfoMessage>(c), 180, c.callbacks.pressed),
            CardPresentationSpec::compact()};
    });
    registerBuilder(3, [](const CardBuildContext& c) {
        return CardRenderResult{
            new VideoCard(messageAs<models::VideoInfoMessage>(c), c.callbacks.pressed),
            CardPresentationSpec::compact()};
    });
    registerBuilder(206, [](const CardBuildContext& c) {
        const auto& m = messageAs<models::DatepickerMessage>(c);
        const qint64 node = m.info.nodeId;
        auto submit = c.callbacks.submit;
        return CardRenderResult{
            new DatepickerCard(m,
                               [submit, node](const QString& text, qint64 millis) {
                                   if (submit)
                                       submit(QStringLiteral("date_picker"), text,
                                              QString::number(millis), node);
                               }),
            CardPresentationSpec::compact()};
    });
}

}  // namespace chat
