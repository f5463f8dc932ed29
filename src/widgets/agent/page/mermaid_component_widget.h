#pragma once

#include <QWidget>
#include <memory>

#include "models/agent/page/mermaid_component.h"

namespace widgets {

struct MermaidDiagram;

// A page diagram: the title when not empty, then the flowchart laid out by MermaidDiagrams
// (on its worker) and painted light: light blue nodes with a blue border, grey edges on white.
// Source that is no drawable flowchart shows in the markdown code panel. Empty code: no space.
class MermaidComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit MermaidComponentWidget(models::MermaidComponent component, QWidget* parent = nullptr);
    // The painted diagram view, or null while the source shows as code (or nothing shows).
    QWidget* diagramView() const { return _diagram; }
    // The markdown view that shows the source, or null.
    QWidget* sourceView() const { return _source; }

private:
    void showDiagram(std::shared_ptr<const MermaidDiagram> diagram);
    void showSource();

    models::MermaidComponent _component;
    QString _code;
    QWidget* _diagram = nullptr;
    QWidget* _source = nullptr;
    QMetaObject::Connection _waiting;
};

}  // namespace widgets
