#include "models/report/stat_recognize_simple.h"

#include "framework/core/json/json_fields.h"
#include "framework/theme/theme_tokens.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kStatRecognizeSimpleFields = json::fields<StatRecognizeSimple>(
    "StatRecognizeSimple", json::required("id", &StatRecognizeSimple::id),
    json::required("text", &StatRecognizeSimple::text),
    json::required("createTime", &StatRecognizeSimple::createTime),
    json::field("startTime", &StatRecognizeSimple::startTime),
    json::field("endTime", &StatRecognizeSimple::endTime),
    json::required("userId", &StatRecognizeSimple::userId),
    json::required("chatId", &StatRecognizeSimple::chatId),
    json::required("keyword", &StatRecognizeSimple::keyword),
    json::required("level", &StatRecognizeSimple::level));

}  // namespace

StatRecognizeSimple::StatRecognizeSimple() {
    type = 2;
    jsonId = 0;
    flowType = 0;
}

StatRecognizeSimple StatRecognizeSimple::fromJson(const framework::Json& j) {
    return kStatRecognizeSimpleFields.decode(j);
}

framework::Json StatRecognizeSimple::toJson() const {
    return kStatRecognizeSimpleFields.encode(*this);
}

QString StatRecognizeSimple::createTimeStr() const { return framework::formatTime(createTime); }

QColor StatRecognizeSimple::color() const {
    const framework::KitColors kit;
    switch (level) {
        case 1:
            return kit.red;
        case 2:
            return kit.orange;
        case 3:
            return kit.amber;
        case 4:
            return kit.green;
        case 5:
            return kit.blue;
        case 6:
            return kit.indigo;
        case 7:
            return kit.purple;
        default:
            return kit.grey;
    }
}

}  // namespace models
