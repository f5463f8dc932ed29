#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "models/cognitive/cognitive_dimension.h"

class QWidget;

namespace dizore {

struct CognitiveGameEntry;

// Builds a test's screen under the given parent.
using CognitiveGameBuilder = QWidget* (*)(QWidget* parent);

// One cognitive test: a stable snake-case id (the registry key), its Chinese name and
// instruction, the dimension it measures, the name of its outlined Material icon and its size
// parameter (trials, rounds or discs).
struct CognitiveGameEntry {
    QString id;
    QString name;
    QString description;
    models::CognitiveDimension dimension = models::CognitiveDimension::executive;
    CognitiveGameBuilder builder = nullptr;
    QString icon;
    int count = 0;

    bool operator==(const CognitiveGameEntry&) const = default;
};

// The process-wide registry of cognitive tests, kept in insertion order and never cleared.
// UI thread only.
class CognitiveGameRegistry {
public:
    // An id already present is replaced in its place.
    static void registerGame(const CognitiveGameEntry& entry);
    static std::optional<CognitiveGameEntry> entry(const QString& id);
    // In insertion order.
    static QList<CognitiveGameEntry> entries();
    static qsizetype size();

private:
    struct Games {
        QList<QString> order;
        QHash<QString, CognitiveGameEntry> byId;
    };
    static Games& games();
};

}  // namespace dizore
