#pragma once

#include "widgets/markdown/markdown_component.h"

// What each component renders for a text it matched. Block components place their view
// through blockSpan (the inset of the line's leading spaces).
namespace widgets {

InlineSpan blockSpan(QStringView text, InlineSpan child);

InlineSpan codeBlockMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan latexMathMultiLineSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan newLinesSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan blockQuoteSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan tableMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan hTagSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan unOrderedListSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan orderedListSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan radioButtonMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan checkBoxMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan hrLineSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan indentMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);

InlineSpan aTagMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan imageMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan strikeMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan boldMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan italicMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan underLineMdSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan latexMathSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan highlightedTextSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);
InlineSpan sourceTagSpan(const MarkdownGeneration&, QStringView, const GptMarkdownConfig&);

}  // namespace widgets
