#pragma once

#include "framework/core/json/json.h"
#include "models/report/user_report.h"

namespace widgets {

// One accepted edit of a drawing report as the editor hands it to its host, in the order the
// host saves it: the stored report's id, the edited report, its personal header (four empty
// texts when the editor had none) and the record time.
struct HtpSimpleReport {
    qint64 id = -1;
    models::HtpReport report;
    models::ReportExtend extend;
    qint64 createTime = -1;

    static HtpSimpleReport fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HtpSimpleReport&) const = default;
};

}  // namespace widgets
