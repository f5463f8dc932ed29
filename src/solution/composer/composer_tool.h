#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "solution/core/solution_catalogue.h"

namespace solution {

// The groups of the tool picker, in their fixed order.
enum class ComposerToolDimension { attention, memory, executiveFunction, emotion, other };

// The Chinese heading of a dimension, also its text on a step.
QString composerDimensionText(ComposerToolDimension dimension);

// One tool the composer may turn into a step.
struct ComposerTool {
    QString toolId;
    QString code;
    QString name;
    QString description;
    DigitalToolType type = DigitalToolType::assessment;
    ComposerToolDimension dimension = ComposerToolDimension::other;
    qint64 estimatedMinutes = 0;
    bool required = true;
    std::optional<QString> executionTarget;

    bool operator==(const ComposerTool&) const = default;
};

// A source of composable tools, in catalog order, at once.
class SolutionToolCatalog {
public:
    virtual ~SolutionToolCatalog() = default;
    virtual QList<ComposerTool> tools() const = 0;
};

// A fixed list given at construction; immutable, so one instance may be shared.
class MemorySolutionToolCatalog final : public SolutionToolCatalog {
public:
    explicit MemorySolutionToolCatalog(QList<ComposerTool> tools = {}) : _tools(std::move(tools)) {}
    QList<ComposerTool> tools() const override { return _tools; }

private:
    const QList<ComposerTool> _tools;
};

}  // namespace solution
