// The strict JSON readers and the record decoders. The first byte picks a record, the rest is
// the JSON text. Every reader either reads or throws JsonTypeError; a record that decodes and
// can be written reads back equal, from its JSON value and from its text.
#include <QByteArray>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "client/data/services/versioned_user_mode_context.h"
#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "framework/models/app/check_update.h"
#include "framework/models/app/toast_action.h"
#include "framework/models/auth/auth_check.h"
#include "framework/models/auth/init_data.h"
#include "framework/models/auth/verify_sms_resp.h"
#include "framework/models/chat/chat_config.h"
#include "framework/models/chat/chat_data.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/embedding/id_embedding.h"
#include "framework/models/lobby/content_item_data.h"
#include "framework/models/lobby/flow_index_node_data.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "framework/models/lobby/option_item.h"
#include "framework/models/page_result.h"
#include "framework/models/upload/aliyun_oss_credentials.h"
#include "framework/models/upload/file_upload_resp.h"
#include "framework/models/user/common_user_data.h"
#include "framework/models/user/user_info.h"
#include "framework/models/user/user_message.h"
#include "framework/models/user/user_permission.h"
#include "framework/models/user/user_permissions.h"
#include "framework/models/user/user_project.h"
#include "framework/models/user/user_task.h"
#include "framework/models/user/user_task_with_undone_cnt.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/charts/count_line_item.h"
#include "models/config/tools_json.h"
#include "models/dataset/dataset_message.h"
#include "models/dataset/dwd_chunk_jsonl.h"
#include "models/dataset/studio_dataset.h"
#include "models/devices/device_info.h"
#include "models/devices/device_merge_data.h"
#include "models/library/resource_info.h"
#include "models/nodes/permission_node_data.h"
#include "models/research/user_session.h"
#include "models/research/user_subject.h"
#include "models/studio/studio_agent.h"
#include "models/studio/studio_resource.h"
#include "models/studio/studio_template.h"
#include "models/task/task_timer.h"
#include "models/task/task_trigger.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"
#include "refused_or_read.h"
#include "research/models/research_member.h"
#include "research/models/research_project_detail.h"
#include "research/models/research_statistic.h"
#include "research/models/task_rule_config.h"
#include "research/models/task_schedule.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
namespace json = framework::json;

// A record that writes itself and compares: its round trip is checked.
template <class T>
concept Writable = std::equality_comparable<T> && requires(const T& record) {
    { record.toJson() } -> std::same_as<Json>;
};

template <class T>
void decode(const Json& value) {
    std::optional<T> record;
    try {
        record.emplace(T::fromJson(value));
    } catch (const JsonTypeError&) {
        return;
    }
    if constexpr (Writable<T>) {
        const Json written = record->toJson();
        fuzzing::check(T::fromJson(written) == *record, "a written record reads back equal");
        fuzzing::check(T::fromJson(json::parse(json::dumpUtf8(written))) == *record,
                       "a record's text reads back equal");
    }
}

// Readers with a refusal of their own: framework::FormatError, never a crash or another error.
template <class T>
void decodeOrRefuse(const Json& value) {
    try {
        T::fromJson(value);
    } catch (const framework::FormatError&) {
    }
}

void decodePage(const Json& value) {
    try {
        framework::PageResult<framework::UserTask>::fromJson(value, framework::UserTask::fromJson);
    } catch (const JsonTypeError&) {
    }
}

// A session's prompts text (the value written out) as the list of its messages: decoded or
// refused, and a decoded non-empty list ends with the final message.
void decodeSessionPrompts(const Json& value) {
    models::UserSession session;
    session.prompts = json::dump(value);
    session.message = QStringLiteral("final");
    try {
        const QList<framework::PromptItemData> items = session.toPrompts();
        fuzzing::check(items.isEmpty() || items.last().content == session.message,
                       "the final message closes the conversation");
    } catch (const JsonTypeError&) {
    }
}

using Decoder = void (*)(const Json&);
constexpr Decoder kDecoders[] = {
    decode<framework::UserMessage>,
    decode<framework::UserTaskWithUndoneCnt>,
    decode<framework::UserInfo>,
    decode<framework::UserTask>,
    decode<framework::UserTaskStatus>,
    decode<framework::UserFunction>,
    decode<framework::UserPermissions>,
    decode<framework::CommonUserData>,
    decode<framework::UserPermission>,
    decode<framework::UserProject>,
    decode<framework::FlowIndexNodeData>,
    decode<framework::NavExtendFileData>,
    decode<framework::NavCategoryExtendData>,
    decode<framework::NavContentNodeData>,
    decode<framework::QAnswerItem>,
    decode<framework::OptionItem>,
    decode<framework::NavCategory>,
    decode<framework::ContentItemData>,
    decode<framework::VerifySmsResp>,
    decode<framework::InitWechat>,
    decode<framework::InitData>,
    decode<framework::AuthCheckResp>,
    decode<framework::ToastAction>,
    decode<framework::CheckUpdate>,
    decode<framework::IdEmbedding>,
    decode<framework::AliyunOssCredentials>,
    decode<framework::FileUploadResp>,
    decode<framework::PromptItemData>,
    decode<framework::CompareChatData>,
    decode<framework::ChatConfig>,
    decode<framework::PageInfo>,
    decodePage,
    decode<models::QuizSettleItemData>,
    decode<models::UserQuizSimple>,
    decode<models::UserSummarySimple>,
    decode<models::UserSession>,
    decode<models::UserSubject>,
    decode<research::ResearchStatistic>,
    decode<models::StudioAgent>,
    decode<models::StudioResource>,
    decode<models::TaskTimer>,
    decode<models::TaskTrigger>,
    decode<models::ResourceInfo>,
    decode<models::FileText>,
    decode<models::PreTrainTextJson>,
    decode<models::OpenAIJson>,
    decode<models::AlpacaJson>,
    decode<models::SharegptJson>,
    decode<models::SharegptRlhfJson>,
    decode<models::EmbeddingChunk>,
    decode<models::DwdChunkJsonl>,
    decode<models::StudioTemplate>,
    decode<models::StudioDataset>,
    decode<models::CountLineItem>,
    decode<client::VersionedUserModeContext>,
    decode<models::ResearchGroup>,
    decode<research::ResearchProjectDetail>,
    decode<research::ResearchMember>,
    decode<research::TaskSchedule>,
    decode<research::TaskRuleConfig>,
    decode<research::TaskScheduleQueryRes>,
    decodeOrRefuse<models::ToolsJsonSummary>,
    decodeOrRefuse<models::ToolsJsonDetail>,
    decodeOrRefuse<models::DraftReceipt>,
    decodeOrRefuse<models::ReviewSubmissionReceipt>,
    decode<models::PermissionModuleNodeData>,
    decode<models::PermissionFunNodeData>,
    decode<models::PermissionNodeData>,
    decodeSessionPrompts,
    decode<models::DeviceInfo>,
    decode<models::DeviceHistory>,
    decode<models::DeviceMergeData>,
};

// Every reader on every key of an object, and the value readers on each value.
void readEveryKey(const Json& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        fuzzing::refusedOrRead([&] { json::requireObject(object, key); });
        fuzzing::refusedOrRead([&] { json::requireArray(object, key); });
        fuzzing::refusedOrRead([&] { json::requireString(object, key); });
        fuzzing::refusedOrRead([&] { json::requireInt(object, key); });
        fuzzing::refusedOrRead([&] { json::requireDouble(object, key); });
        fuzzing::refusedOrRead([&] { json::requireBool(object, key); });
        fuzzing::refusedOrRead([&] { json::requireWholeInt(object, key); });
        fuzzing::refusedOrRead([&] { json::optObject(object, key); });
        fuzzing::refusedOrRead([&] { json::optArray(object, key); });
        fuzzing::refusedOrRead([&] { json::optString(object, key); });
        fuzzing::refusedOrRead([&] { json::optInt(object, key); });
        fuzzing::refusedOrRead([&] { json::optDouble(object, key); });
        fuzzing::refusedOrRead([&] { json::optBool(object, key); });
        fuzzing::refusedOrRead([&] { json::optWholeInt(object, key); });
        fuzzing::refusedOrRead([&] { json::toInt(*it, key); });
        fuzzing::refusedOrRead([&] { json::toString(*it, key); });
        fuzzing::refusedOrRead([&] { json::toBool(*it, key); });
        fuzzing::refusedOrRead([&] {
            json::toList<qint64>(*it, key, [&](const Json& e) { return json::toInt(e, key); });
        });
        fuzzing::refusedOrRead([&] {
            json::optMap<QString>(object, key,
                                  [&](const Json& e) { return json::toString(e, key); });
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    fuzzing::checkJsonParsers(text);
    Json value;
    try {
        value = json::parse(text);
    } catch (const JsonTypeError&) {
        fuzzing::check(!json::tryParse(text), "parse and tryParse agree");
        return 0;
    }
    fuzzing::check(json::parse(json::dumpUtf8(value)) == value, "a JSON value reads back equal");
    if (value.is_object()) readEveryKey(value);
    kDecoders[data[0] % std::size(kDecoders)](value);
    return 0;
}
