#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "framework/core/json/json.h"

namespace velmora {

class ScenarioUiDocument;

// Decoded UI documents of messages, kept for the most recently used `capacity` pairs of a
// message id and UI text: a virtualised chat list rebuilds bubbles as they scroll, and must not
// decode, validate and compile the same document again each time. UI thread.
class ScenarioUiDocumentCache {
public:
    explicit ScenarioUiDocumentCache(qsizetype capacity = 64);

    // The document of `ui` for the message, or null for a tree over the decoder's bounds.
    std::shared_ptr<const ScenarioUiDocument> decode(const QString& messageId,
                                                     const framework::Json& ui);
    qsizetype size() const { return _documents.size(); }

private:
    qsizetype _capacity;
    QHash<QByteArray, std::shared_ptr<const ScenarioUiDocument>> _documents;
    QList<QByteArray> _recent;  // keys, most recently used last
};

}  // namespace velmora
