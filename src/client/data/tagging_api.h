#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/warehouse/dwd_gpt_completions.h"

namespace client {

// The logged model completions of a comparison. Every failure goes through onError and is
// thrown again. UI thread.
class TaggingApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // POST "/workbench/gptCompletionsPage" {"size" 9, "current", "userId" 0, "code", "status" 1,
    // "order" "desc", "simple" false, "tableId", "tableType"}.
    QCoro::Task<framework::PageResult<models::DwdGptCompletions>> queryCompletions(
        QString code, qint64 current, qint64 tableId, qint64 tableType);
};

}  // namespace client
