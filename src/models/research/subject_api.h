#pragma once

#include <QCoroTask>

#include "framework/data/network/http/base_api.h"
#include "models/research/user_subject.h"

namespace models {

// Research subjects by id; a failure goes through onError and is thrown again.
class SubjectApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<UserSubject> querySubjectById(qint64 id);
};

}  // namespace models
