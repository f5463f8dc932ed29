#pragma once

#include "framework/core/json/json.h"

namespace client {

// A record of the clinical review that this client only passes on: it keeps the server's JSON
// object as it came. fromJson refuses anything but an object (JsonTypeError naming the record).
template <class Kind>
struct ClinicalResult {
    framework::Json json = framework::Json::object();

    static ClinicalResult fromJson(const framework::Json& j) {
        framework::json::expectObject(j, Kind::name);
        return {j};
    }
    framework::Json toJson() const { return json; }
    bool operator==(const ClinicalResult&) const = default;
};

struct QueryAdmissionRecordKind {
    static constexpr const char* name = "QueryAdmissionRecord";
};
struct DwdRecordInquiryKind {
    static constexpr const char* name = "DwdRecordInquiry";
};
struct DwdScoringManualKind {
    static constexpr const char* name = "DwdScoringManual";
};
struct DwdScoringManualSimpleKind {
    static constexpr const char* name = "DwdScoringManualSimple";
};
struct DwdScoringAutomaticKind {
    static constexpr const char* name = "DwdScoringAutomatic";
};

// One admission with its records.
using QueryAdmissionRecord = ClinicalResult<QueryAdmissionRecordKind>;
// A stored record inquiry dialogue.
using DwdRecordInquiry = ClinicalResult<DwdRecordInquiryKind>;
// An expert scoring, its short form, and a model scoring.
using DwdScoringManual = ClinicalResult<DwdScoringManualKind>;
using DwdScoringManualSimple = ClinicalResult<DwdScoringManualSimpleKind>;
using DwdScoringAutomatic = ClinicalResult<DwdScoringAutomaticKind>;

}  // namespace client
