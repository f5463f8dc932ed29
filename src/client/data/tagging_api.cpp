#include "client/data/tagging_api.h"

#include "client/data/api_decoding.h"
#include "framework/data/network/endpoints.h"

namespace client {

QCoro::Task<framework::PageResult<models::DwdGptCompletions>> TaggingApi::queryCompletions(
    QString code, qint64 current, qint64 tableId, qint64 tableType) {
    framework::Json body{{"size", 9},
                         {"current", current},
                         {"userId", 0},
                         {"code", code.toStdString()},
                         {"status", 1},
                         {"order", "desc"},
                         {"simple", false},
                         {"tableId", tableId},
                         {"tableType", tableType}};
    return decodeData<framework::PageResult<models::DwdGptCompletions>>(
        dioClient().post(framework::Endpoints::gptCompletionsPage(), std::move(body)),
        &pageOfData<models::DwdGptCompletions>);
}

}  // namespace client
