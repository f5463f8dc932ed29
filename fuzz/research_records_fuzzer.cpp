// Research subject and record decoders: the first byte picks the record, the rest is JSON. A
// decoded record must write JSON that reads back equal, and its derived getters must not throw
// where views read them.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "client/data/models/subject_data_details.h"
#include "client/data/models/task_schedule_log.h"
#include "client/features/project/schedule/push_rule_model.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/clinical/clinical_records.h"
#include "models/clinical/user_profile.h"
#include "models/devices/dwd_device_records.h"
#include "models/devices/stat_records.h"
#include "models/download/subject_download.h"
#include "models/export/export_metadata.h"
#include "models/export/export_tables.h"
#include "models/export/table_records.h"
#include "models/format_error.h"
#include "models/report/stat_recognize_simple.h"
#include "models/report/user_report.h"
#include "models/research/merged_results.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/task_board.h"
#include "models/research/user_subject.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"
#include "models/user_data_convert.h"
#include "research/models/research_statistic.h"
#include "research/models/task_rule_config.h"
#include "research/models/task_schedule.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
namespace json = framework::json;

template <class T>
std::optional<T> roundTrip(const Json& value) {
    std::optional<T> record;
    try {
        record.emplace(T::fromJson(value));
    } catch (const JsonTypeError&) {
        return std::nullopt;
    }
    const Json written = record->toJson();
    fuzzing::check(T::fromJson(written) == *record, "a written record reads back equal");
    fuzzing::check(T::fromJson(json::parse(json::dumpUtf8(written))) == *record,
                   "a record's text reads back equal");
    return record;
}

template <class T>
void decode(const Json& value) {
    roundTrip<T>(value);
}

void decodeSubject(const Json& value) {
    const std::optional<models::UserSubject> s = roundTrip<models::UserSubject>(value);
    if (!s) return;
    fuzzing::check(s->reportActivityMap().size() == 7, "seven days of reports");
    fuzzing::check(s->deviceActivityMap().size() == 7, "seven days of device data");
    s->phoneNumberHide();
    s->subjectNumStr();
    s->baseTimeStr();
}

void decodeGroup(const Json& value) {
    if (const auto g = roundTrip<models::ResearchGroup>(value)) {
        g->toString();
        g->startTimeStr();
        g->endTimeStr();
    }
}

// The embedded texts decode or refuse with a type error, never anything else.
template <class Read>
void refusedOrRead(Read read) {
    try {
        read();
    } catch (const JsonTypeError&) {
    }
}

void decodeQuiz(const Json& value) {
    if (const auto q = roundTrip<models::UserQuiz>(value)) {
        refusedOrRead([&] { q->settleItems(); });
        q->createTimeStr();
    }
}

void decodeQuizSimple(const Json& value) {
    if (const auto q = roundTrip<models::UserQuizSimple>(value)) {
        refusedOrRead([&] { q->settleItems(); });
        q->createTimeStr();
    }
}

void decodeSummary(const Json& value) {
    if (const auto s = roundTrip<models::UserSummary>(value)) {
        refusedOrRead([&] { s->categories(); });
    }
}

void decodeSleep(const Json& value) {
    if (const auto s = roundTrip<models::DwdDeviceSleepData>(value)) {
        try {
            const auto points = s->perMinutesQualityWithTime();
            fuzzing::check(points.size() <= s->perMinutesQuality().size(),
                           "no more points than codes");
        } catch (const models::FormatError&) {
        }
        s->toString();
    }
}

// A stored plan loads into both editors' form values without an error escaping, and the save
// of what it loaded ends in one of its three answers.
void decodeTaskSchedule(const Json& value) {
    const std::optional<research::TaskSchedule> plan = roundTrip<research::TaskSchedule>(value);
    if (!plan) return;
    for (const auto variant :
         {client::PushRuleModel::Variant::groupPlan, client::PushRuleModel::Variant::subjectPlan}) {
        client::PushRuleModel model(variant);
        QVariantMap writes;
        if (variant == client::PushRuleModel::Variant::groupPlan) {
            writes = model.formatInitVal(research::TaskScheduleQueryRes{plan, std::nullopt}, true);
        } else {
            writes = model.formatInitVal(plan, true);
        }
        for (auto it = model.texts.begin(); it != model.texts.end(); ++it) {
            writes.insert(it.key(), it.value());
        }
        model.calculateTime();
        model.save(writes);
    }
}

void decodeTaskMerge(const Json& value) {
    std::optional<models::UserTaskMergeData> data;
    try {
        data.emplace(models::UserTaskMergeData::fromJson(value));
    } catch (const JsonTypeError&) {
        return;
    }
    const Json written = data->toJson();
    fuzzing::check(models::UserTaskMergeData::fromJson(written).toJson() == written,
                   "a written merge reads back equal");
    fuzzing::check(data->list().size() <= data->userQuizList.size() + data->userSummaryList.size(),
                   "no more rows than results and summaries");
    for (const models::UserSummary& s : data->userSummaryList) {
        refusedOrRead([&] { data->queryMaxSummary(s.jsonId); });
    }
}

void decodeDeviceMerge(const Json& value) {
    if (const auto data = roundTrip<models::DeviceMergeDetailData>(value)) {
        const models::UserMergeStat stat = models::UserMergeStat::generateStatList(*data);
        fuzzing::check(stat.statList.size() == 14, "fourteen figures");
        stat.toString();
    }
}

void decodeDayMerge(const Json& value) {
    if (const auto day = roundTrip<models::UserDetailMerge>(value)) day->list();
}

// Agent outputs under "schemas" need not write what they read, so these records are decoded and
// written, not compared.
template <class T>
void decodeAndWrite(const Json& value) {
    try {
        T::fromJson(value).toJson();
    } catch (const framework::JsonDecodeError&) {
    }
}

// A mixed list element: whatever record its table name picks must label and colour itself.
void decodeUserData(const Json& value) {
    try {
        const auto record = models::convertToUserData(value);
        record->label();
        record->color();
        record->typeName();
    } catch (const framework::JsonDecodeError&) {
    } catch (const models::FormatError&) {
    }
}

void decodeSubjectDetails(const Json& value) {
    if (auto details = roundTrip<client::SubjectDataDetails>(value)) {
        details->resetList();
        qsizetype grouped = 0;
        for (const auto& day : details->navList) grouped += day.list.size();
        fuzzing::check(grouped == details->mergedList.size(), "every record lands in one day");
    }
}

using Decoder = void (*)(const Json&);
constexpr Decoder kDecoders[] = {
    decodeSubject,
    decode<models::TaskBoard>,
    decode<models::SubjectCollect>,
    decodeGroup,
    decodeQuiz,
    decodeQuizSimple,
    decodeSummary,
    decode<models::UserSummarySimple>,
    decode<models::UserQuizDetail>,
    decode<models::UserQuizDataDetails>,
    decode<models::UserReport>,
    decode<models::ReportExtend>,
    decode<models::HtpReport>,
    decode<models::PsyReportData>,
    decode<models::StatRecognizeSimple>,
    decodeAndWrite<models::ClinicalInquiry>,
    decodeAndWrite<models::ClinicalRecord>,
    decode<models::UserProfile>,
    decode<models::TableRow>,
    decode<models::FormMetadata>,
    decode<models::QuizMetadata>,
    decode<models::DataTypeMetadataVO>,
    decode<models::DevicesHealthExportVO>,
    decode<models::OraPatientsExportVO>,
    decodeSleep,
    decode<models::DwdDeviceSpo2Data>,
    decode<models::DwdDeviceStaticHeartData>,
    decode<models::DwdDeviceHrvData>,
    decode<models::DwdDeviceTemperatureData>,
    decode<models::DwdDeviceTotalStepData>,
    decode<models::DwdDeviceDetailStepData>,
    decode<models::DwdDeviceBloodPressureData>,
    decodeTaskMerge,
    decodeDeviceMerge,
    decodeDayMerge,
    decode<models::StatBloodOxygen>,
    decode<models::StatHeart>,
    decode<models::StatStress>,
    decode<models::StatHrv>,
    decode<models::StatSleep>,
    decode<models::StatStepDetail>,
    decode<models::StudioInsight>,
    decode<models::SubjectDownloadVO>,
    decodeUserData,
    decodeTaskSchedule,
    decode<research::TaskRuleConfig>,
    decode<client::TaskScheduleLog>,
    decodeSubjectDetails,
    decode<research::ResearchStatistic>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size == 0) return 0;
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Json value;
    try {
        value = json::parse(text);
    } catch (const JsonTypeError&) {
        return 0;
    }
    kDecoders[data[0] % std::size(kDecoders)](value);
    return 0;
}
