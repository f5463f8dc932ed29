#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The hospital patient pages inside the sidebar shell, each with the sidebar hidden:
// "/patients" (the inpatient list) with its child "detail" (the patient page of the hospital
// store's profile) and "/outpatients" (the outpatient list).
void registerPatientRoutes(RouteTable& table);

}  // namespace client
