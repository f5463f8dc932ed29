#include "client/data/models/subject_data_simples.h"

#include "framework/core/json/json_fields.h"

namespace client {

namespace {

namespace json = framework::json;

constexpr auto kSubjectDataSimplesFields = json::fields<SubjectDataSimples>(
    "SubjectDataSimples", json::required("quizList", &SubjectDataSimples::quizList),
    json::required("summaryList", &SubjectDataSimples::summaryList));

}  // namespace

SubjectDataSimples SubjectDataSimples::fromJson(const framework::Json& j) {
    return kSubjectDataSimplesFields.decode(j);
}

framework::Json SubjectDataSimples::toJson() const {
    return kSubjectDataSimplesFields.encode(*this);
}

}  // namespace client
