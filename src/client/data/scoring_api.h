#pragma once

#include <QCoroTask>
#include <QString>

#include "client/data/models/scoring_records.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"

namespace client {

// The scoring service: the scoring configuration, the deletion of a quoted passage and the
// paged expert scorings of the account. Every failure (request, envelope or decoding) goes
// through onError and is thrown again. UI thread.
class ScoringApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // GET "/workbench/queryScoringConfig"; one item without "required" fails the whole call.
    QCoro::Task<ScoringConfig> queryScoringConfig();
    // POST "/workbench/scoringInputDelete" {"id", "input"}; the scoring without that passage.
    QCoro::Task<DwdScoringManual> scoringInputDelete(qint64 id, QString input);
    // POST "/workbench/recordScoringPage" {"current", "size", "jsonId"}; pages count from 1.
    QCoro::Task<framework::PageResult<DwdScoringManual>> recordScoringPage(qint64 current,
                                                                           qint64 jsonId = -1,
                                                                           qint64 size = 200);
};

}  // namespace client
