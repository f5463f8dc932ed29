#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "framework/theme/text_style.h"
#include "widgets/markdown/inline_span.h"

class QPainter;

namespace widgets {

// A link that the host draws itself in place of its label (a citation badge, say): an inline
// object of the paragraph, standing on the text's baseline, hit-tested and tapped as the link it
// replaces. Immutable once built; painted on the UI thread.
class MarkdownLinkObject {
public:
    virtual ~MarkdownLinkObject() = default;
    virtual QSizeF size() const = 0;
    // Distance from its top to the baseline it stands on.
    virtual qreal baseline() const = 0;
    virtual void paint(QPainter& painter, const QRectF& rect, bool hovered) const = 0;
};

// Called for every link with its label (a span in the link style that holds the label's text in
// its children and has none of its own), its trimmed target and the layout's base style; the
// result is shown in place of the link. A null result draws the label's plain text.
using MarkdownLinkBuilder = std::function<std::shared_ptr<const MarkdownLinkObject>(
    const InlineSpan& label, const QString& url, const framework::TextStyle& base)>;

}  // namespace widgets
