#include "models/research/subject_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<UserSubject> SubjectApi::querySubjectById(qint64 id) {
    try {
        const framework::Json reply = co_await dioClient().get(
            framework::ResearchEndpoints::querySubjectById() + u'/' + QString::number(id));
        co_return UserSubject::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
