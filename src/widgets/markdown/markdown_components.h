#pragma once

#include "widgets/markdown/markdown_component.h"

// What each component renders for a text it matched. Block components place their view
// through blockSpan (the inset of the line's leading spaces).
namespace widgets {

InlineSpan blockSpan(const QString& text, InlineSpan child);

InlineSpan codeBlockMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan latexMathMultiLineSpan(const MarkdownGeneration&, const QString&,
                                  const GptMarkdownConfig&);
InlineSpan newLinesSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan blockQuoteSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan tableMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan hTagSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan unOrderedListSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan orderedListSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan radioButtonMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan checkBoxMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan hrLineSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan indentMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);

InlineSpan aTagMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan imageMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan strikeMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan boldMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan italicMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan underLineMdSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan latexMathSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan highlightedTextSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);
InlineSpan sourceTagSpan(const MarkdownGeneration&, const QString&, const GptMarkdownConfig&);

}  // namespace widgets
