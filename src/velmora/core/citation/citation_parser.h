#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/citation/citation_ref.h"

namespace velmora {

// Footnote citations by number, in the order they were found; a later definition of a number
// replaces the earlier one in its place.
class CitationRegistry {
public:
    CitationRegistry() = default;
    explicit CitationRegistry(QList<CitationRef> citations) : _citations(std::move(citations)) {}

    std::optional<CitationRef> get(int number) const;
    bool isEmpty() const { return _citations.isEmpty(); }
    const QList<CitationRef>& citations() const { return _citations; }
    // Adds or replaces the citation of its number.
    void put(const CitationRef& citation);

private:
    QList<CitationRef> _citations;
};

struct CitationParseResult {
    QString text;  // the visible Markdown, markers turned into "cite:" links
    CitationRegistry citations;
};

// Reads the footnote citations of model text: the definitions of the "## 数据来源" block become
// CitationRef records, the block leaves the visible text and each marker "[^n]" that a
// definition names becomes "[<superscript n>](cite:n)". A number too large for an integer
// keeps its marker as typed and yields no citation.
class CitationParser {
public:
    static CitationParseResult parse(const QString& markdown);

    static CitationRegistry _extractCitations(const QString& text);
    static QString _stripCitationBlock(const QString& text);
    static QString _injectCitationLinks(const QString& text, const CitationRegistry& citations);
};

}  // namespace velmora
