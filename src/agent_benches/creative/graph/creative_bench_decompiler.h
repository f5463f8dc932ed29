#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <stdexcept>

#include "agent_benches/creative/drafts/creative_bench_cloud_records.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"
#include "agent_benches/creative/spec/creative_spec.h"
#include "framework/core/json/json.h"

namespace agent_benches {

// A cloud draft this bench cannot restore; what() is the code.
class CreativeBenchDecompilationException : public std::runtime_error {
public:
    explicit CreativeBenchDecompilationException(const char* code) : std::runtime_error(code) {}
    QString code() const { return QString::fromUtf8(what()); }
};

// Rebuilds the form of a cloud draft whose content is a flow graph this bench's
// compiler wrote. Accepts only a graph the rebuilt form compiles back to, so an edited
// or foreign graph is refused rather than half understood. Stateless.
class CreativeBenchDecompiler {
public:
    // Throws CreativeBenchDecompilationException; framework::JsonDecodeError for a member the
    // graph validator does not examine (an option that is no object, a dim that is no text);
    // std::logic_error for a second summary node.
    CreativeSpec decode(const CreativeDraftDetail& draft) const;

    // Objects equal whatever their key order; an integer equals a real of the same value.
    static bool _deepEquals(const Json& a, const Json& b);

private:
    // Node id to the label its summary category gives it.
    static QHash<qint64, QString> _clinicalMeanings(const QList<CreativeWorkflowNode>& nodes);
    static CreativeCard _interactiveStep(const std::optional<QString>& clinicalMeaning,
                                         const Json& data, qint64 id, qint64 nodeType);

    CreativeWorkflowGraphValidator _validator;
    CreativeBenchCompiler _compiler;
};

}  // namespace agent_benches
