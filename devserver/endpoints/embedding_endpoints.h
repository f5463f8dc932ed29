#pragma once

#include <QList>
#include <QString>

namespace devserver {

class DevServer;

// The stand-in's embedding: 16 bucket weights of the text's characters, normalised, every
// element strictly between 0 and 1 (never integral). Texts that share characters score close.
QList<double> demoEmbedding(const QString& text);

// The seeded item set of type 1, data id 1: id -> text, embedded with demoEmbedding.
struct DemoEmbeddingItem {
    int id;
    const char* text;
};
QList<DemoEmbeddingItem> demoEmbeddingItems();

// POST /item/queryEmbedding {input} -> the text's vector; POST /item/queryIdEmbeddings
// {type, dataId} -> [{id, vector}] of the seeded set, [] for any other set. Both need a token.
void registerEmbeddingEndpoints(DevServer& server);

}  // namespace devserver
