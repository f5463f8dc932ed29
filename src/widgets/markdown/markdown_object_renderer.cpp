#include "widgets/markdown/markdown_object_renderer.h"

#include <QPointer>

namespace widgets {

namespace {

QPointer<MarkdownObjectRenderer>& installedRenderer() {
    static QPointer<MarkdownObjectRenderer> renderer;
    return renderer;
}

}  // namespace

QString MarkdownObjectRequest::key() const {
    const QString kind = this->kind == Kind::Diagram         ? QStringLiteral("diagram")
                         : this->kind == Kind::InlineFormula ? QStringLiteral("inline")
                                                             : QStringLiteral("display");
    if (this->kind == Kind::Diagram)
        return kind + u'|' + QString::number(int(theme.brightness)) + u'|' +
               theme.codeBackgroundColor.name(QColor::HexArgb) + u'|' +
               theme.mutedTextColor.name(QColor::HexArgb) + u'|' + source;
    return kind + u'|' + QString::number(style.size) + u'|' + QString::number(style.weight) + u'|' +
           style.color.name(QColor::HexArgb) + u'|' + source;
}

MarkdownObjectRenderer* MarkdownObjectRenderer::installed() { return installedRenderer(); }

void MarkdownObjectRenderer::install(MarkdownObjectRenderer* renderer) {
    installedRenderer() = renderer;
}

}  // namespace widgets
