#include "velmora/widgets/citation/citation_aware_markdown.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/widgets/bottom_sheet_overlay.h"
#include "velmora/widgets/citation/citation_badge.h"
#include "velmora/widgets/citation/citation_preview_sheet.h"

namespace velmora {

namespace {

const QString sourcesHeading = QStringLiteral("## 数据来源");
constexpr QStringView citePrefix = u"cite:";

// The label's own text when it is a plain text run that has one (the markdown view keeps it in
// the children, so this is the fallback of other hosts).
QString ownText(const widgets::InlineSpan& label) {
    return label.kind == widgets::InlineSpan::Kind::Text ? label.text : QString();
}

}  // namespace

CitationAwareMarkdown::CitationAwareMarkdown(QWidget* parent) : DriskMarkdown(parent) {
    setOnLinkTap([](const QString&, const QString&) {});
}

CitationAwareMarkdown::~CitationAwareMarkdown() {
    if (_sheet) _sheet->deleteLater();
}

void CitationAwareMarkdown::setMarkdown(const QString& markdown) {
    if (markdown == _markdown) return;
    _markdown = markdown;
    const bool hadCitations = !_citations.isEmpty();
    _hasSourcesHeading = markdown.contains(sourcesHeading);
    if (_hasSourcesHeading) {
        CitationParseResult parsed = CitationParser::parse(markdown);
        _citations = std::move(parsed.citations);
        setContent(parsed.text);
    } else {
        _citations = {};
        setContent(markdown);
    }
    if (hadCitations == !_citations.isEmpty()) return;
    if (_citations.isEmpty()) {
        setLinkBuilder({});
        setOnLinkTap([](const QString&, const QString&) {});
        return;
    }
    setOnLinkTap([this](const QString& target, const QString&) { _handleLinkTap(target); });
    setLinkBuilder(&CitationAwareMarkdown::_linkObject);
}

void CitationAwareMarkdown::appendMarkdown(QStringView chunk) {
    if (chunk.isEmpty()) return;
    // A heading that was not there can only have arrived across the old end.
    const qsizetype from = std::max<qsizetype>(0, _markdown.size() - sourcesHeading.size() + 1);
    _markdown += chunk;
    if (!_hasSourcesHeading && !QStringView(_markdown).sliced(from).contains(sourcesHeading)) {
        appendContent(chunk);
        return;
    }
    setMarkdown(std::exchange(_markdown, QString()));
}

std::shared_ptr<const widgets::MarkdownLinkObject> CitationAwareMarkdown::_linkObject(
    const widgets::InlineSpan& label, const QString& target, const framework::TextStyle& base) {
    const QString own = ownText(label);
    if (target.startsWith(citePrefix))
        return std::make_shared<CitationBadge>(own.isEmpty() ? target.mid(citePrefix.size()) : own,
                                               base);
    return std::make_shared<CitationPlainLink>(own.isEmpty() ? target : own, base);
}

QSize CitationAwareMarkdown::sizeHint() const {
    const QSizeF laid = laidOutSize();
    if (laid.width() <= 0) return DriskMarkdown::sizeHint();
    return {int(laid.width()), int(std::ceil(laid.height()))};
}

void CitationAwareMarkdown::_handleLinkTap(const QString& target) {
    if (!target.startsWith(citePrefix) || _citations.isEmpty()) return;
    bool ok = false;
    const int number = target.mid(citePrefix.size()).toInt(&ok, 10);
    if (!ok) return;
    const std::optional<CitationRef> citation = _citations.get(number);
    if (citation) _showPreviewSheet(*citation);
}

void CitationAwareMarkdown::_showPreviewSheet(const CitationRef& citation) {
    if (_sheet) _sheet->close();
    _sheet = framework::BottomSheetOverlay::open(this, new CitationPreviewSheet(citation),
                                                 {0.4, 0.25, 0.85});
}

}  // namespace velmora
