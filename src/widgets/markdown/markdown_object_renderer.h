#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

#include "framework/theme/text_style.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"

class QPainter;

namespace widgets {

// A drawing that stands in the markdown layout at a fixed size: a typeset formula, a laid-out
// diagram. Immutable once made; painted on the UI thread.
class MarkdownObject {
public:
    virtual ~MarkdownObject() = default;
    virtual QSizeF size() const = 0;
    // Distance from the top to the baseline that the surrounding text shares (formulas); a
    // diagram stands on its own line and may return size().height().
    virtual qreal baseline() const = 0;
    // Paints into `rect`, which has size() or, for a diagram wider than the available width,
    // the same aspect scaled down.
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
};

// What the layout asks an object renderer for.
struct MarkdownObjectRequest {
    enum class Kind { InlineFormula, DisplayFormula, Diagram };
    Kind kind = Kind::InlineFormula;
    QString source;              // TeX source, or the diagram's code
    framework::TextStyle style;  // formulas: the style of the text they stand in
    GptMarkdownThemeData theme;  // the palette in force (diagram colours)

    // Requests with equal keys get the same object.
    QString key() const;
};

// The renderer of formulas and diagrams that the markdown layout consults. Until it has an
// object for a request, the layout draws the placeholder: a formula as its TeX source in the
// style's font and size, a diagram as the code panel titled "mermaid". When an object arrives
// the renderer emits objectReady with the request's key; every layout that asked for that key
// lays out again only the blocks that hold it. A request that fails is simply never ready, so
// its placeholder stays. UI thread; the renderer may work on its own threads.
//
// Only closed mermaid fences are requested: an open one keeps its code panel while it streams.
class MarkdownObjectRenderer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The finished object, or null while there is none (the renderer starts the work on the
    // first request of a key and emits objectReady later, or never when it fails).
    virtual std::shared_ptr<const MarkdownObject> object(const MarkdownObjectRequest& request) = 0;

    // The renderer every new layout uses; none until one is installed (formulas and diagrams
    // then stay placeholders). The renderer is not owned.
    static MarkdownObjectRenderer* installed();
    static void install(MarkdownObjectRenderer* renderer);

Q_SIGNALS:
    void objectReady(const QString& key);
};

}  // namespace widgets
