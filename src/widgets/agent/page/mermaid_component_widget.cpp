#include "widgets/agent/page/mermaid_component_widget.h"

#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/custom/mermaid_diagrams.h"
#include "widgets/markdown/custom/mermaid_painter.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

MermaidStyle lightMermaidStyle() {
    MermaidStyle style;
    style.background = Qt::white;
    style.border = QColor(0xE0, 0xE0, 0xE0);
    style.nodeFill = QColor(0xE3, 0xF2, 0xFD);
    style.nodeOutline = QColor(0x19, 0x76, 0xD2);
    style.nodeText = QColor(0x21, 0x21, 0x21);
    style.edge = QColor(0x9E, 0x9E, 0x9E);
    style.labelText = QColor(0x42, 0x42, 0x42);
    return style;
}

// A laid-out flowchart at its own size, scaled down to a narrower width.
class DiagramView : public QWidget {
public:
    DiagramView(std::shared_ptr<const MermaidDiagram> diagram, QWidget* parent)
        : QWidget(parent), _diagram(std::move(diagram)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QSizeF size = _diagram->layout->size;
        if (size.width() <= 0) return qCeil(size.height());
        const double scale = std::min(1.0, width / size.width());
        return qCeil(size.height() * scale);
    }
    QSize sizeHint() const override { return _diagram->layout->size.toSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const QSizeF size = _diagram->layout->size;
        const double scale = size.width() > 0 ? std::min(1.0, width() / size.width()) : 1.0;
        const QRectF target(0, 0, size.width() * scale, size.height() * scale);
        MermaidPainter::paint(p, target, *_diagram->layout, lightMermaidStyle());
    }

private:
    std::shared_ptr<const MermaidDiagram> _diagram;
};

// A code fence longer than any run of backticks inside the source.
QString mermaidFence(const QString& code) {
    qsizetype longest = 0;
    static const QRegularExpression runs(QStringLiteral("`+"));
    for (auto it = runs.globalMatch(code); it.hasNext();)
        longest = std::max(longest, it.next().capturedLength());
    const QString fence(std::max<qsizetype>(3, longest + 1), QLatin1Char('`'));
    return fence + QStringLiteral("mermaid\n") + code + QLatin1Char('\n') + fence;
}

}  // namespace

MermaidComponentWidget::MermaidComponentWidget(models::MermaidComponent component, QWidget* parent)
    : QWidget(parent),
      _component(std::move(component)),
      _code(_component.code.value_or(QString())) {
    auto* layout = cardColumn(this, 6);
    if (_code.isEmpty()) return;
    if (_component.title && !_component.title->isEmpty()) {
        layout->addWidget(cardLabel(*_component.title, cardStyle(14, darkText(), 600)));
    }
    MermaidDiagrams& diagrams = MermaidDiagrams::instance();
    _waiting =
        connect(&diagrams, &MermaidDiagrams::diagramReady, this, [this](const QString& source) {
            if (source != _code) return;
            disconnect(_waiting);
            showDiagram(MermaidDiagrams::instance().diagram(_code));
        });
    if (auto diagram = diagrams.diagram(_code)) {
        disconnect(_waiting);
        showDiagram(std::move(diagram));
    }
}

void MermaidComponentWidget::showDiagram(std::shared_ptr<const MermaidDiagram> diagram) {
    if (!diagram || !diagram->layout) {
        showSource();
        return;
    }
    _diagram = new DiagramView(std::move(diagram), this);
    layout()->addWidget(_diagram);
    updateGeometry();
}

void MermaidComponentWidget::showSource() {
    auto* view = new DriskMarkdown(this);
    view->setContent(mermaidFence(_code));
    _source = view;
    layout()->addWidget(_source);
    updateGeometry();
}

}  // namespace widgets
