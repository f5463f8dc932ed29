#include "models/messages/message_types.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/agent_status_messages.h"
#include "models/messages/dataflow_messages.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/media_messages.h"
#include "models/messages/message_body.h"
#include "models/messages/question_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/table_info_message.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "models/messages/unsupported_message.h"

namespace models {

namespace {

template <class T>
std::shared_ptr<MessageBody> decodeAs(const framework::Json& j) {
    return std::make_shared<T>(T::fromJson(j));
}

struct TypeRow {
    qint64 type;
    MessageDecoder decode;
};

// Sorted by type.
constexpr TypeRow kTypeTable[] = {
    {0, decodeAs<RedirectActionMessage>},
    {2, decodeAs<AudioInfoMessage>},
    {3, decodeAs<VideoInfoMessage>},
    {7, decodeAs<ImageMessage>},
    {8, decodeAs<GifMessage>},
    {11, decodeAs<TableInfoMessage>},
    {12, decodeAs<PdfInfoMessage>},
    {100, decodeAs<TextMessage>},
    {103, decodeAs<EnteringMessage>},
    {118, decodeAs<StartMessage>},
    {123, decodeAs<SummaryMessage>},
    {129, decodeAs<BreathMessage>},
    {130, decodeAs<MarkdownMessage>},
    {132, decodeAs<StreamTextMessage>},
    {136, decodeAs<ProgressTextMessage>},
    {137, decodeAs<StreamAsrMessage>},
    {143, decodeAs<CalendarMessage>},
    {144, decodeAs<RestingMessage>},
    {145, decodeAs<ActivityCreateMessage>},
    {146, decodeAs<StreamReasonMessage>},
    {200, decodeAs<OptionsMessage>},
    {202, decodeAs<QuizExplainMessage>},
    {203, decodeAs<InputMessage>},
    {206, decodeAs<DatepickerMessage>},
    {208, decodeAs<SliderMessage>},
    {210, decodeAs<QuizSliderMessage>},
    {211, decodeAs<QuizRadioMessage>},
    {212, decodeAs<QuizSelectMessage>},
    {213, decodeAs<TestReportMessage>},
    {215, decodeAs<ActivitiesMessage>},
    {220, decodeAs<ModelsMessage>},
    {221, decodeAs<ArithmeticMessage>},
    {222, decodeAs<QuizFillMessage>},
    {223, decodeAs<MatrixMessage>},
    {224, decodeAs<CollMessage>},
    {314, decodeAs<GeneratePlanMessage>},
    {400, decodeAs<CardTextMessage>},
    {402, decodeAs<CardInputMessage>},
    {406, decodeAs<PipelineProcessMessage>},
    {500, decodeAs<AudioRecorderMessage>},
    {503, decodeAs<RecordsMessage>},
    {504, decodeAs<TextToSpeechMessage>},
    {507, decodeAs<AgentStateMessage>},
    {508, decodeAs<AgentChangeMessage>},
    {509, decodeAs<SessionRecordMessage>},
    {512, decodeAs<InquirySummaryMessage>},
    {514, decodeAs<DataflowRecordMessage>},
    {515, decodeAs<TextSelectionMessage>},
    {516, decodeAs<DataflowEditMessage>},
    {530, decodeAs<DataVisualMessage>},
    {531, decodeAs<PsyReportMessage>},
    {543, decodeAs<RecommendsMessage>},
    {544, decodeAs<AgentProcessMessage>},
    {545, decodeAs<AgentReadyMessage>},
    {552, decodeAs<StatusChangeMessage>},
    {560, decodeAs<DeviceSettingMessage>},
};

static_assert(std::is_sorted(std::begin(kTypeTable), std::end(kTypeTable),
                             [](const TypeRow& a, const TypeRow& b) { return a.type < b.type; }));

}  // namespace

MessageDecoder messageDecoder(qint64 type) {
    const auto* row = std::lower_bound(std::begin(kTypeTable), std::end(kTypeTable), type,
                                       [](const TypeRow& r, qint64 t) { return r.type < t; });
    return row != std::end(kTypeTable) && row->type == type ? row->decode : nullptr;
}

std::shared_ptr<MessageBody> MessageBody::fromJson(const framework::Json& j) {
    framework::json::expectObject(j, "MessageBody");
    const std::optional<qint64> type = framework::json::optInt(j, "type");
    const MessageDecoder decode = type ? messageDecoder(*type) : nullptr;
    return decode ? decode(j) : decodeAs<UnsupportedMessage>(j);
}

}  // namespace models
