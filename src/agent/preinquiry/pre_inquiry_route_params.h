#pragma once

#include <QVariantMap>

#include "agent/preinquiry/pre_inquiry_session.h"

namespace agent {

// The screen's parameters from the route's extra map: the subject from "subjectJson" (a JSON
// text; an undecodable one gives no subject) or else "subject" (an object); "title", else the
// subject's name, else "AI 预问诊"; "tableType" (25), "tplId" (-1), "modeType" (1),
// "productLine" (3); "twinId", else the subject's id; "doctorId" when present; and the whole
// map as `extra`. A value of the wrong kind takes its default.
PreInquiryParams preInquiryParamsFromExtra(const QVariantMap& extra);

}  // namespace agent
