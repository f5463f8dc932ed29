#pragma once

#include <QCoroTask>

#include "framework/data/network/http/base_api.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

namespace models {

// The client hospital's mirrored tables. Stateless: every call sends one request. A failure
// (HTTP, envelope, a `data` that is no profile) goes through onError and is thrown again.
class MirrorApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The profile of one hospital patient; sends {patIdNo, patIndex, visitNo: ""}.
    QCoro::Task<OraPatientProfile> queryOraPatientProfileSimple(const QString& patIdNo,
                                                                const QString& patIndex);
};

}  // namespace models
