#pragma once

#include <QCache>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

#include "widgets/markdown/custom/typeset_formula.h"
#include "widgets/markdown/markdown_object_renderer.h"

namespace widgets {

class MermaidDiagrams;
class TexTypesetter;

// The markdown view's formulas and diagrams: answers the layout's requests from a TexTypesetter
// and a MermaidDiagrams, and tells the layouts each key whose object is ready. A formula that
// does not parse, every formula when the engine cannot load, and a diagram that is no flowchart
// (or fails its layout) are never ready, so their placeholders stay: the source as plain text in
// the style, and the code panel titled "mermaid". UI thread only.
class MarkdownCustomRenderer : public MarkdownObjectRenderer {
    Q_OBJECT

public:
    MarkdownCustomRenderer(TexTypesetter& typesetter, MermaidDiagrams& diagrams,
                           QObject* parent = nullptr);

    // Over the application's typesetter and diagrams; destroyed with the application.
    static MarkdownCustomRenderer& instance();

    std::shared_ptr<const MarkdownObject> object(const MarkdownObjectRequest& request) override;

private:
    std::shared_ptr<const MarkdownObject> formula(const MarkdownObjectRequest& request,
                                                  const QString& key);
    std::shared_ptr<const MarkdownObject> diagram(const MarkdownObjectRequest& request,
                                                  const QString& key);
    void formulaReady(const TexRequest& request);
    void diagramReady(const QString& source);

    TexTypesetter& _typesetter;
    MermaidDiagrams& _diagrams;
    QCache<QString, std::shared_ptr<const MarkdownObject>> _objects;
    QHash<TexRequest, QSet<QString>> _waitingFormulas;  // the keys that asked for each
    QHash<QString, QSet<QString>> _waitingDiagrams;     // by source
};

}  // namespace widgets
