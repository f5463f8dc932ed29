#include "framework/models/embedding/id_embedding.h"

#include <gtest/gtest.h>

#include "framework/data/sqlite/embedding.h"
#include "support/print_to.h"

namespace {

using framework::IdEmbedding;
using framework::Json;

TEST(IdEmbeddingRecord, Decodes) {
    const struct {
        const char* json;
        IdEmbedding expected;
    } cases[] = {
        {R"({"id": 3.0, "vector": [1, 0.5]})", {3, {1.0, 0.5}}},
        {R"({"vector": []})", {0, {}}},
        {R"({"id": null, "vector": null})", {0, {}}},
        {R"({"id": 7.9, "vector": [-0.25, 0]})", {7, {-0.25, 0.0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdEmbedding::fromJson(Json::parse(c.json)), c.expected) << c.json;
    }
}

TEST(IdEmbeddingRecord, RejectsMistypedValues) {
    for (const char* json : {R"({"id": "3", "vector": []})", R"({"vector": [0.5, "x"]})",
                             R"({"vector": {"a": 1}})", R"([1, 2])"}) {
        EXPECT_THROW(IdEmbedding::fromJson(Json::parse(json)), framework::JsonTypeError) << json;
    }
}

TEST(IdEmbeddingRecord, RoundTripsThroughJson) {
    const IdEmbedding e{42, {0.125, -1.5}};
    EXPECT_EQ(e.toJson().dump(), R"({"id":42,"vector":[0.125,-1.5]})");
    EXPECT_EQ(IdEmbedding::fromJson(e.toJson()), e);
}

TEST(EmbeddingRecord, FromMapReadsTheFloat32BlobAndChecksTheSetIdColumn) {
    const QByteArray blob = framework::embeddingBlob({0.5f, -2.25f});
    EXPECT_EQ(blob.size(), 8);
    EXPECT_EQ(
        framework::Embedding::fromMap(
            {{"id", qint64(3)}, {"type", qint64(1)}, {"dataId", qint64(9)}, {"vector", blob}}),
        (framework::Embedding{3, 1, {0.5f, -2.25f}}));
    EXPECT_THROW(framework::Embedding::fromMap({{"id", qint64(3)}, {"dataId", 0.5}}),
                 framework::RowTypeError);
    for (const QVariant& vector : {QVariant(blob.chopped(1)), QVariant(QStringLiteral("[0.5]"))}) {
        EXPECT_THROW(framework::Embedding::fromMap({{"id", qint64(3)}, {"vector", vector}}),
                     framework::RowTypeError);
    }
}

TEST(EmbeddingRecord, AVectorStoredAsJsonTextReadsItsNumbers) {
    struct Case {
        std::string text;
        std::vector<float> vector;
    };
    const Case cases[] = {
        {"[0.5, -1, 2e0]", {0.5f, -1.0f, 2.0f}},
        {" [ ] ", {}},
        {R"([1, "x", null, 3])", {1.0f, 3.0f}},
        {"[1, 2", {}},
        {R"({"vector": [1]})", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framework::embeddingFromJsonText(c.text), c.vector) << c.text;
}

}  // namespace
