#include "models/api/rag_api.h"

#include <chrono>

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<framework::PageResult<DwdChunkJsonl>> RagApi::queryChunkJsonlPage(qint64 current,
                                                                              qint64 datasetId) {
    framework::Json body = {{"current", current}, {"size", kPageSize}, {"datasetId", datasetId}};
    return decodeData<framework::PageResult<DwdChunkJsonl>>(
        dioClient().post(framework::AIStudioEndpoints::queryChunkJsonlPage(), std::move(body)),
        [](const framework::Json& data) {
            return framework::PageResult<DwdChunkJsonl>::fromJson(data, &DwdChunkJsonl::fromJson);
        });
}

QCoro::Task<> RagApi::uploadChunkJsonl(qint64 datasetId, DatasetRows rows, DoneCallback onDone,
                                       ProgressCallback onProgress) {
    try {
        const qsizetype count = std::max<qsizetype>(1, (rows.size() + kBatchSize - 1) / kBatchSize);
        QList<EmbeddingChunk> stored;
        framework::Options options;
        options.receiveTimeout = std::chrono::seconds(220);
        for (qsizetype i = 0; i < count; ++i) {
            framework::Json chunks = framework::Json::array();
            for (qsizetype k = i * kBatchSize; k < std::min(rows.size(), (i + 1) * kBatchSize); ++k)
                chunks.push_back(rows[k]->toJson());
            const framework::Json body = {{"datasetId", datasetId}, {"chunks", std::move(chunks)}};
            const framework::Json reply = co_await dioClient().post(
                framework::AIStudioEndpoints::uploadChunkJsonl(), body, options);
            stored.append(framework::json::toList<EmbeddingChunk>(dataOf(reply), "data",
                                                                  &EmbeddingChunk::fromJson));
            const double done =
                QString::number(double(i + 1) / double(count) * 100.0, 'f', 2).toDouble();
            if (onProgress) onProgress(done);
        }
        if (onDone) onDone(std::move(stored));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
