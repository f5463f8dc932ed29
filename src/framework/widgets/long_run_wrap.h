#pragma once

#include <QString>
#include <QTextOption>

class QPlainTextEdit;

namespace framework {

// Breaking lines at word boundaries costs time in the square of the longest run of text that
// offers no break (a line of a million letters held the UI thread for minutes); such a run is
// broken anywhere anyway, as it is wider than any view.
inline constexpr qsizetype kMaxWordWrapRun = 4096;

// WrapAnywhere when `text` holds a run of more than kMaxWordWrapRun characters without a line
// break opportunity, else WrapAtWordBoundaryOrAnywhere. Linear in the text's length.
QTextOption::WrapMode wrapModeForText(const QString& text);

// Sets the word wrap mode of `view` for showing `text`. UI thread.
void fitWordWrapToText(QPlainTextEdit* view, const QString& text);

}  // namespace framework
