#pragma once

#include <QList>

#include "framework/core/json/json.h"

namespace models {

// The client hospital's inpatient wards built into the system, in display order: 22 objects
// {"dept": name, "deptCode": integer code}, "全部病区" (-1, all wards) and "临时账号" (0) first.
// The codes are the hospital's own and follow no order. Built on first use, never changed.
const QList<framework::Json>& defaultInDeptJson();

}  // namespace models
