#pragma once

#include <QCoroTask>
#include <QList>
#include <functional>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/dataset/dataset_message.h"
#include "models/dataset/dwd_chunk_jsonl.h"

namespace models {

// The retrieval chunks of a dataset on the server. Every failure goes through onError and is
// thrown again.
class RagApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
    using DoneCallback = std::function<void(QList<EmbeddingChunk>)>;
    using ProgressCallback = std::function<void(double)>;

    static constexpr int kPageSize = 20;
    static constexpr int kBatchSize = 10;

    // Page `current` (from 1) of the dataset's stored rows, 20 at a time.
    QCoro::Task<framework::PageResult<DwdChunkJsonl>> queryChunkJsonlPage(qint64 current,
                                                                          qint64 datasetId);
    // Sends the rows in batches of 10, one request after another, and reports the percentage
    // done (two decimals) after each; `onDone` gets the stored chunks of every batch in order.
    // The first failing batch ends the upload (earlier batches stay stored; onDone is not
    // called) and its failure is thrown.
    QCoro::Task<> uploadChunkJsonl(qint64 datasetId, DatasetRows rows, DoneCallback onDone,
                                   ProgressCallback onProgress);
};

}  // namespace models
