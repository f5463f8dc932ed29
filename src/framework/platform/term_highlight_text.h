#pragma once

#include <QStringList>
#include <QTextEdit>

namespace framework {

// A read-only plain text view that marks every occurrence of each term in red, case ignored,
// through extra selections (the document itself stays plain, so selecting and copying give the
// text as it is). Empty terms mark nothing; overlapping occurrences are all marked. UI thread.
class TermHighlightText : public QTextEdit {
    Q_OBJECT
public:
    explicit TermHighlightText(QString text = {}, QStringList terms = {},
                               QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }
    void setTerms(const QStringList& terms);
    const QStringList& terms() const { return _terms; }
    // The marked ranges as (start, length) in text order, for tests and the benches.
    QList<QPair<int, int>> markedRanges() const;

private:
    void mark();

    QString _text;
    QStringList _terms;
};

}  // namespace framework
