#include "models/messages/report_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kPsyReportMessageFields = json::fields<PsyReportMessage>(
    "PsyReportMessage", keys::author, keys::id, keys::type, keys::returnable, keys::nodeId,
    keys::tplId, json::required("info", &PsyReportMessage::info),
    json::required("marks", &PsyReportMessage::marks));

}  // namespace

framework::Json PsyReportMessage::toJson() const { return kPsyReportMessageFields.encode(*this); }

}  // namespace models
