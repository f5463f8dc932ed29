#include "models/messages/report_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kPsyReportMessageFields = json::fields<PsyReportMessage>(
    "PsyReportMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::tplId, json::required("info", &PsyReportMessage::info),
    json::required("marks", &PsyReportMessage::marks));

constexpr auto kDimsReportMessageFields = json::fields<DimsReportMessage>(
    "DimsReportMessage", keys::author, keys::id, keys::type, keys::chatId, keys::tplId,
    keys::widgetId, json::required("jsonId", &DimsReportMessage::jsonId),
    json::required("dims", &DimsReportMessage::dims),
    json::field("showScoreBar", &DimsReportMessage::showScoreBar),
    json::field("img", &DimsReportMessage::img),
    json::field("options", &DimsReportMessage::options));

constexpr auto kTestReportMessageFields = json::fields<TestReportMessage>(
    "TestReportMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("jsonId", &TestReportMessage::jsonId),
    json::required("average", &TestReportMessage::average),
    json::required("img", &TestReportMessage::img),
    json::required("dims", &TestReportMessage::dims));

constexpr auto kSummaryMessageFields = json::fields<SummaryMessage>(
    "SummaryMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("info", &SummaryMessage::info),
    json::required("categories", &SummaryMessage::categories),
    json::field("options", &SummaryMessage::options));

}  // namespace

PsyReportMessage PsyReportMessage::fromJson(const framework::Json& j) {
    return kPsyReportMessageFields.decode(j);
}
framework::Json PsyReportMessage::toJson() const { return kPsyReportMessageFields.encode(*this); }

DimsReportMessage DimsReportMessage::fromJson(const framework::Json& j) {
    return kDimsReportMessageFields.decode(j);
}
framework::Json DimsReportMessage::toJson() const { return kDimsReportMessageFields.encode(*this); }

TestReportMessage TestReportMessage::fromJson(const framework::Json& j) {
    return kTestReportMessageFields.decode(j);
}
framework::Json TestReportMessage::toJson() const { return kTestReportMessageFields.encode(*this); }

SummaryMessage SummaryMessage::fromJson(const framework::Json& j) {
    return kSummaryMessageFields.decode(j);
}
framework::Json SummaryMessage::toJson() const { return kSummaryMessageFields.encode(*this); }

}  // namespace models
