#include "models/api/user_data_convert.h"

#include <array>
#include <string_view>

#include "framework/models/user/common_user_data.h"
#include "framework/models/user/user_message.h"
#include "framework/models/user/user_task.h"
#include "models/clinical/clinical_records.h"
#include "models/devices/stat_records.h"
#include "models/journey/task_distribute_user_data.h"
#include "models/research/user_session.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace models {

namespace {

using UserDataDecode = std::shared_ptr<const framework::UserData> (*)(const framework::Json&);

template <class T>
std::shared_ptr<const framework::UserData> decodeUserDataAs(const framework::Json& j) {
    return std::make_shared<const T>(T::fromJson(j));
}

struct UserDataDecoder {
    std::string_view tableName;
    UserDataDecode decode;
};

// Tested in this order; the first exact match decides.
constexpr std::array kUserDataDecoders = {
    UserDataDecoder{"studio_insight", &decodeUserDataAs<StudioInsight>},
    UserDataDecoder{"stat_heart", &decodeUserDataAs<StatHeart>},
    UserDataDecoder{"stat_hrv", &decodeUserDataAs<StatHrv>},
    UserDataDecoder{"stat_sleep", &decodeUserDataAs<StatSleep>},
    UserDataDecoder{"stat_step_detail", &decodeUserDataAs<StatStepDetail>},
    UserDataDecoder{"stat_blood_oxygen", &decodeUserDataAs<StatBloodOxygen>},
    UserDataDecoder{"user_quiz", &decodeUserDataAs<UserQuiz>},
    UserDataDecoder{"user_summary", &decodeUserDataAs<UserSummary>},
    UserDataDecoder{"user_session", &decodeUserDataAs<UserSession>},
    UserDataDecoder{"user_task", &decodeUserDataAs<framework::UserTask>},
    UserDataDecoder{"clinical_inquiry", &decodeUserDataAs<ClinicalInquiry>},
    UserDataDecoder{"clinical_record", &decodeUserDataAs<ClinicalRecord>},
    UserDataDecoder{"content_card", &decodeUserDataAs<TaskDistributeUserData>},
    UserDataDecoder{"quiz_card", &decodeUserDataAs<TaskDistributeUserData>},
    UserDataDecoder{"interview_card", &decodeUserDataAs<TaskDistributeUserData>},
    UserDataDecoder{"tools_card", &decodeUserDataAs<TaskDistributeUserData>},
    UserDataDecoder{"user_message", &decodeUserDataAs<framework::UserMessage>},
};

}  // namespace

std::shared_ptr<const framework::UserData> convertToUserData(const framework::Json& j) {
    framework::json::expectObject(j, "UserData");
    const std::string name = framework::json::optString(j, "tableName")
                                 .value_or(QStringLiteral("unknown"))
                                 .toStdString();
    for (const UserDataDecoder& entry : kUserDataDecoders) {
        if (entry.tableName == name) return entry.decode(j);
    }
    return decodeUserDataAs<framework::CommonUserData>(j);
}

}  // namespace models
