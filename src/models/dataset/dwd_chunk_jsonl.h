#pragma once

#include <QString>
#include <memory>

#include "framework/core/json/json.h"

namespace models {

class EmbeddingChunk;

// One row of a dataset as the server stores it. Every key is required. `message()` decodes
// `jsonl` on its first read and keeps the chunk, so changes made to it stay visible; it throws
// framework::JsonTypeError for a row whose type is not 30 or whose text is no JSON object.
struct DwdChunkJsonl {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 datasetId = 0;
    QString jsonl;
    qint64 type = 0;  // format code of the row
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    EmbeddingChunk& message() const;

    static DwdChunkJsonl fromJson(const framework::Json& j);
    framework::Json toJson() const;

private:
    mutable std::shared_ptr<EmbeddingChunk> _message;
};

}  // namespace models
