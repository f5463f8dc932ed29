#pragma once

#include <QCoroTask>
#include <QString>

#include "client/data/models/dwd_gpt_completions.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"

namespace client {

// The logged model completions of a comparison. Every failure goes through onError and is
// thrown again. UI thread.
class TaggingApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // POST "/workbench/gptCompletionsPage" {"size" 9, "current", "userId" 0, "code", "status" 1,
    // "order" "desc", "simple" false, "tableId", "tableType"}.
    QCoro::Task<framework::PageResult<DwdGptCompletions>> queryCompletions(QString code,
                                                                           qint64 current,
                                                                           qint64 tableId,
                                                                           qint64 tableType);
};

}  // namespace client
