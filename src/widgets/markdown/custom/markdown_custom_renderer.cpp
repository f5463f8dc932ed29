#include "widgets/markdown/custom/markdown_custom_renderer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include "framework/theme/app_theme.h"
#include "widgets/markdown/custom/mermaid_diagrams.h"
#include "widgets/markdown/custom/mermaid_painter.h"
#include "widgets/markdown/custom/tex_typesetter.h"

namespace widgets {

namespace {

constexpr int kCachedObjects = 4000;

class FormulaObject final : public MarkdownObject {
public:
    explicit FormulaObject(std::shared_ptr<const TypesetFormula> formula)
        : _formula(std::move(formula)) {}
    QSizeF size() const override { return _formula->size; }
    qreal baseline() const override { return _formula->ascent; }
    // At its own size from the rectangle's corner: formulas are never scaled.
    void paint(QPainter& painter, const QRectF& rect) const override {
        _formula->paint(painter, QRectF(rect.topLeft(), _formula->size));
    }

private:
    std::shared_ptr<const TypesetFormula> _formula;
};

class DiagramObject final : public MarkdownObject {
public:
    DiagramObject(std::shared_ptr<const MermaidDiagram> diagram, MermaidStyle style)
        : _diagram(std::move(diagram)), _style(std::move(style)) {}
    QSizeF size() const override { return _diagram->layout->size; }
    qreal baseline() const override { return size().height(); }
    void paint(QPainter& painter, const QRectF& rect) const override {
        MermaidPainter::paint(painter, rect, *_diagram->layout, _style);
    }

private:
    std::shared_ptr<const MermaidDiagram> _diagram;
    MermaidStyle _style;
};

}  // namespace

MarkdownCustomRenderer::MarkdownCustomRenderer(TexTypesetter& typesetter, MermaidDiagrams& diagrams,
                                               QObject* parent)
    : MarkdownObjectRenderer(parent),
      _typesetter(typesetter),
      _diagrams(diagrams),
      _objects(kCachedObjects) {
    connect(&typesetter, &TexTypesetter::formulaReady, this, &MarkdownCustomRenderer::formulaReady);
    connect(&diagrams, &MermaidDiagrams::diagramReady, this, &MarkdownCustomRenderer::diagramReady);
}

MarkdownCustomRenderer& MarkdownCustomRenderer::instance() {
    static QPointer<MarkdownCustomRenderer> shared;
    if (!shared) {
        shared = new MarkdownCustomRenderer(TexTypesetter::instance(), MermaidDiagrams::instance(),
                                            QCoreApplication::instance());
    }
    return *shared;
}

std::shared_ptr<const MarkdownObject> MarkdownCustomRenderer::object(
    const MarkdownObjectRequest& request) {
    const QString key = request.key();
    if (const auto* cached = _objects.object(key)) return *cached;
    return request.kind == MarkdownObjectRequest::Kind::Diagram ? diagram(request, key)
                                                                : formula(request, key);
}

std::shared_ptr<const MarkdownObject> MarkdownCustomRenderer::formula(
    const MarkdownObjectRequest& request, const QString& key) {
    // Inline and display formulas are typeset alike, in display style.
    const TexRequest tex =
        TexRequest::of(request.source, request.style, framework::AppTheme::tokens());
    const std::shared_ptr<const TypesetFormula> formula = _typesetter.formula(tex);
    if (!formula) {
        _waitingFormulas[tex].insert(key);
        return nullptr;
    }
    if (!formula->isTypeset()) return nullptr;
    auto object = std::make_shared<const FormulaObject>(formula);
    _objects.insert(key, new std::shared_ptr<const MarkdownObject>(object));
    return object;
}

std::shared_ptr<const MarkdownObject> MarkdownCustomRenderer::diagram(
    const MarkdownObjectRequest& request, const QString& key) {
    const std::shared_ptr<const MermaidDiagram> diagram = _diagrams.diagram(request.source);
    if (!diagram) {
        _waitingDiagrams[request.source].insert(key);
        return nullptr;
    }
    if (!diagram->layout) return nullptr;
    auto object = std::make_shared<const DiagramObject>(
        diagram, MermaidStyle::of(request.theme, framework::AppTheme::tokens()));
    _objects.insert(key, new std::shared_ptr<const MarkdownObject>(object));
    return object;
}

void MarkdownCustomRenderer::formulaReady(const TexRequest& request) {
    const QSet<QString> keys = _waitingFormulas.take(request);
    const auto formula = _typesetter.formula(request);
    if (!formula || !formula->isTypeset()) return;
    for (const QString& key : keys) Q_EMIT objectReady(key);
}

void MarkdownCustomRenderer::diagramReady(const QString& source) {
    const QSet<QString> keys = _waitingDiagrams.take(source);
    const auto diagram = _diagrams.diagram(source);
    if (!diagram || !diagram->layout) return;
    for (const QString& key : keys) Q_EMIT objectReady(key);
}

}  // namespace widgets
