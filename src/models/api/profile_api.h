#pragma once

#include <QCoroTask>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/clinical/user_profile.h"

namespace models {

// The clinician's patient profiles. A failure goes through onError and is thrown again.
class ProfileApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // -1 for clinicalId and doctorId lists the caller's own patients.
    QCoro::Task<framework::PageResult<UserProfile>> queryMyPatient(qint64 clinicalId,
                                                                   qint64 doctorId, qint64 current,
                                                                   qint64 size);
};

}  // namespace models
