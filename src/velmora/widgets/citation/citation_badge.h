#pragma once

#include <QFont>
#include <QString>

#include "framework/theme/text_style.h"
#include "widgets/markdown/markdown_link_object.h"

namespace velmora {

// A footnote number drawn in place of a citation link: the label in a superscript size, dark
// blue on a light blue ground, raised above the text's baseline. It has no tap handler of its
// own: the markdown layout hit-tests it as the link it replaces. Immutable.
class CitationBadge final : public widgets::MarkdownLinkObject {
public:
    CitationBadge(QString label, const framework::TextStyle& base);

    const QString& label() const { return _label; }
    QSizeF size() const override { return _size; }
    qreal baseline() const override { return _baseline; }
    void paint(QPainter& painter, const QRectF& rect, bool hovered) const override;

private:
    QString _label;
    QFont _font;
    QSizeF _size;
    qreal _baseline = 0;
};

// An ordinary link of a citation-aware text: its label as blue underlined text. It opens
// nothing (the tap reaches only the citation handler, which ignores it). Immutable.
class CitationPlainLink final : public widgets::MarkdownLinkObject {
public:
    CitationPlainLink(QString text, const framework::TextStyle& base);

    const QString& text() const { return _text; }
    QSizeF size() const override { return _size; }
    qreal baseline() const override { return _baseline; }
    void paint(QPainter& painter, const QRectF& rect, bool hovered) const override;

private:
    QString _text;
    QFont _font;
    QSizeF _size;
    qreal _baseline = 0;
};

}  // namespace velmora
