#pragma once

#include <QCache>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/worker_thread.h"
#include "widgets/markdown/custom/mermaid_layout.h"

namespace widgets {

// A diagram block's result: the laid-out flowchart, or none when the block shows its source in
// the code panel titled "mermaid" (`error` says why: another kind of diagram, a syntax error
// or a failed layout).
struct MermaidDiagram {
    std::optional<MermaidLayout> layout;
    QString error;
};

// Parses diagram sources on the UI thread and lays them out with Graphviz on a worker thread of
// its own (every Graphviz call runs there). Results are cached per source. UI thread only,
// apart from its worker.
class MermaidDiagrams : public QObject {
    Q_OBJECT

public:
    explicit MermaidDiagrams(QObject* parent = nullptr);
    ~MermaidDiagrams() override;

    // The one instance of the application, created at the first call and destroyed with it.
    static MermaidDiagrams& instance();

    // The diagram of a closed fence's source. A source that is no flowchart is answered at
    // once; a flowchart is null until its layout is done, which diagramReady tells.
    std::shared_ptr<const MermaidDiagram> diagram(const QString& source);

Q_SIGNALS:
    void diagramReady(const QString& source);

private:
    void deliver(const QString& source, MermaidDiagram diagram);

    QCache<QString, std::shared_ptr<const MermaidDiagram>> _cache;
    QSet<QString> _pending;
    std::unique_ptr<MermaidGraphviz> _graphviz;  // worker thread only
    framework::WorkerThread _worker;             // last, so that it stops before the rest goes
};

}  // namespace widgets
