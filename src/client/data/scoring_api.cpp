#include "client/data/scoring_api.h"

#include "client/data/api_decoding.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Endpoints;
using framework::Json;

QCoro::Task<ScoringConfig> ScoringApi::queryScoringConfig() {
    return decodeData<ScoringConfig>(dioClient().get(Endpoints::queryScoringConfig()),
                                     &ScoringConfig::fromJson);
}

QCoro::Task<DwdScoringManual> ScoringApi::scoringInputDelete(qint64 id, QString input) {
    Json body{{"id", id}, {"input", input.toStdString()}};
    return decodeData<DwdScoringManual>(
        dioClient().post(Endpoints::scoringInputDelete(), std::move(body)),
        &DwdScoringManual::fromJson);
}

QCoro::Task<framework::PageResult<DwdScoringManual>> ScoringApi::recordScoringPage(qint64 current,
                                                                                   qint64 jsonId,
                                                                                   qint64 size) {
    Json body{{"current", current}, {"size", size}, {"jsonId", jsonId}};
    return decodeData<framework::PageResult<DwdScoringManual>>(
        dioClient().post(Endpoints::recordScoringPage(), std::move(body)),
        &pageOfData<DwdScoringManual>);
}

}  // namespace client
