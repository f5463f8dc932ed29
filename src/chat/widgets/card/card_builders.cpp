// The builders of the date, media, report and activity cards.
#include <stdexcept>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/activity_cards.h"
#include "chat/widgets/card/arithmetic_card.h"
#include "chat/widgets/card/audio_card.h"
#include "chat/widgets/card/calendar_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/coll_card.h"
#include "chat/widgets/card/datepicker_card.h"
#include "chat/widgets/card/htp_card.h"
#include "chat/widgets/card/matrix_card.h"
#include "chat/widgets/card/media_picture_cards.h"
#include "chat/widgets/card/pdf_card.h"
#include "chat/widgets/card/report_cards.h"
#include "chat/widgets/card/resting_card.h"
#include "chat/widgets/card/text_input_card.h"
#include "chat/widgets/card/video_card.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/document_scanner.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/vibration.h"
#include "models/messages/dataflow_messages.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/media_messages.h"
#include "models/messages/report_messages.h"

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
    registerBuilder(144, [](const CardBuildContext& c) {
        return CardRenderResult{new RestingCard(messageAs<models::RestingMessage>(c),
                                                c.callbacks.next, c.services.chatMgr),
                                CardPresentationSpec::expanded()};
    });
    registerBuilder(221, [](const CardBuildContext& c) {
        return CardRenderResult{
            new ArithmeticCard(messageAs<models::ArithmeticMessage>(c), c.callbacks.next,
                               c.services.chatMgr, c.services.vibration),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(402, [](const CardBuildContext& c) {
        const auto& m = messageAs<models::CardInputMessage>(c);
        return CardRenderResult{
            new TextInputCard(m, c.callbacks.action,
                              {c.services.chatMgr, c.services.scanner, c.services.picker}),
            CardPresentationSpec::compact()};
    });
    registerBuilder(223, [](const CardBuildContext& c) {
        const auto& m = messageAs<models::MatrixMessage>(c);
        auto categories = std::make_shared<QList<MatrixSlot>>(buildMatrixCategories(m));
        auto action = [action = c.callbacks.action](const QString& type, const QString& data) {
            if (action) action(type, QString(), data);
        };
        return CardRenderResult{
            new MatrixCard(m, std::move(categories), std::move(action),
                           c.callbacks.recognitionStarted, c.callbacks.recognitionFailed,
                           {c.services.chatMgr, c.services.scanner, c.services.picker}),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(143, [](const CardBuildContext& c) {
        return CardRenderResult{new CalendarCard(messageAs<models::CalendarMessage>(c)),
                                CardPresentationSpec::compact()};
    });
    registerBuilder(145, [](const CardBuildContext& c) {
        const auto& m = messageAs<models::ActivityCreateMessage>(c);
        // The option's own type, "trigger_next" without one.
        auto pressed = [submit = c.callbacks.submit, options = m.options, node = m.nodeId](
                           const QString& text, int index, bool) {
            const QString type = options.value(index).type.value_or(QString());
            if (submit) {
                submit(type.isEmpty() ? QStringLiteral("trigger_next") : type, text, QString(),
                       node);
            }
        };
        return CardRenderResult{new ActivityCreateCard(m, pressed),
                                CardPresentationSpec::expanded()};
    });
    registerBuilder(215, [](const CardBuildContext& c) {
        return CardRenderResult{
            new ActivitiesCard(messageAs<models::ActivitiesMessage>(c), c.callbacks.multiConfirm),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(224, [](const CardBuildContext& c) {
        auto textInput = [submit = c.callbacks.submit](const QString& type, const QString& text) {
            if (submit) submit(type, text, text, -1);
        };
        return CardRenderResult{
            new CollCard(messageAs<models::CollMessage>(c), c.asr, textInput, c.theme, c.services),
            CardPresentationSpec::compact()};
    });
    registerBuilder(213, [](const CardBuildContext& c) {
        return CardRenderResult{
            new TestReportCard(messageAs<models::TestReportMessage>(c), c.callbacks.next),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(531, [](const CardBuildContext& c) {
        return CardRenderResult{
            new PsyReportCard(messageAs<models::PsyReportMessage>(c), c.callbacks.next),
            CardPresentationSpec::expanded()};
    });
    registerBuilder(530, [](const CardBuildContext& c) {
        const auto& m = messageAs<models::DataVisualMessage>(c);
        if (m.info.visualType != 101 && m.info.visualType != 103) {
            auto* empty = new QWidget;
            empty->setFixedSize(0, 0);
            return CardRenderResult{empty, CardPresentationSpec::compact(), true};
        }
        const qint64 node = m.nodeId;
        auto regenerate = [submit = c.callbacks.submit, node](const QString& feature) {
            if (feature.isEmpty()) return;
            if (submit) submit(QStringLiteral("restart"), QString(), feature, node);
            framework::Application::emit(framework::EventType::print, false);
        };
        return CardRenderResult{
            new HtpCard(m, c.callbacks.next, regenerate, HtpCard::defaultEditor(c.services.appApi),
                        c.services.userApi),
            CardPresentationSpec::expanded()};
    });
    // The runtime's "next" of a picture is the view's submit of "trigger_next" with node -1.
    const auto pictureContinue = [](const CardBuildContext& c) {
        return [next = c.callbacks.next](const QString&, const QString&, const QString&) {
            if (next) next();
        };
    };
    registerBuilder(7, [pictureContinue](const CardBuildContext& c) {
        return CardRenderResult{
            new ImageCard(messageAs<models::ImageMessage>(c), pictureContinue(c)),
            CardPresentationSpec::compact()};
    });
    registerBuilder(8, [pictureContinue](const CardBuildContext& c) {
        return CardRenderResult{new GifCard(messageAs<models::GifMessage>(c), pictureContinue(c)),
                                CardPresentationSpec::compact()};
    });
    registerBuilder(12, [](const CardBuildContext& c) {
        return CardRenderResult{
            new PdfCard(messageAs<models::PdfInfoMessage>(c), c.callbacks.pressed),
            CardPresentationSpec::compact()};
    });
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
        return CardRenderResult{new DatepickerCard(
                                    m,
                                    [submit, node](const QString& text, qint64 millis) {
                                        if (submit)
                                            submit(QStringLiteral("date_picker"), text,
                                                   QString::number(millis), node);
                                    },
                                    c.services.chatMgr),
                                CardPresentationSpec::compact()};
    });
}

}  // namespace chat
