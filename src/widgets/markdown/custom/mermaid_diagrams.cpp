#include "widgets/markdown/custom/mermaid_diagrams.h"

#include <QCoreApplication>
#include <QPointer>

#include "widgets/markdown/custom/custom_logging.h"
#include "widgets/markdown/custom/mermaid_parser.h"

namespace widgets {

namespace {

constexpr int kCachedDiagrams = 200;

}  // namespace

MermaidDiagrams::MermaidDiagrams(QObject* parent)
    : QObject(parent), _cache(kCachedDiagrams), _worker(QStringLiteral("diagram layout")) {}

MermaidDiagrams::~MermaidDiagrams() {
    _worker.stop([this] { _graphviz.reset(); });
}

MermaidDiagrams& MermaidDiagrams::instance() {
    static QPointer<MermaidDiagrams> shared;
    if (!shared) shared = new MermaidDiagrams(QCoreApplication::instance());
    return *shared;
}

std::shared_ptr<const MermaidDiagram> MermaidDiagrams::diagram(const QString& source) {
    if (const auto* cached = _cache.object(source)) return *cached;
    if (_pending.contains(source)) return nullptr;
    MermaidParse parse = MermaidParser::parse(source);
    if (!parse.graph) {
        auto fallback = std::make_shared<const MermaidDiagram>(
            MermaidDiagram{std::nullopt, std::move(parse.error)});
        _cache.insert(source, new std::shared_ptr<const MermaidDiagram>(fallback));
        return fallback;
    }
    _pending.insert(source);
    const MermaidMeasures measures = MermaidMeasures::of(*parse.graph);
    _worker.run(
        this,
        [this, graph = std::move(*parse.graph), measures] {
            if (!_graphviz) _graphviz = std::make_unique<MermaidGraphviz>();
            MermaidDiagram diagram;
            diagram.layout = _graphviz->layout(graph, measures, diagram.error);
            return diagram;
        },
        [this, source](MermaidDiagram diagram) { deliver(source, std::move(diagram)); });
    return nullptr;
}

void MermaidDiagrams::deliver(const QString& source, MermaidDiagram diagram) {
    _pending.remove(source);
    if (!diagram.layout)
        qCWarning(lcMarkdownCustom).noquote()
            << "a diagram shows its source: its layout failed:" << diagram.error;
    else
        diagram.error.clear();
    _cache.insert(source, new std::shared_ptr<const MermaidDiagram>(
                              std::make_shared<const MermaidDiagram>(std::move(diagram))));
    Q_EMIT diagramReady(source);
}

}  // namespace widgets
