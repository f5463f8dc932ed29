#pragma once

#include <QWidget>

#include "velmora/core/citation/citation_ref.h"

class QLabel;

namespace velmora {

// The body of the bottom sheet that shows one citation: the header (an attach-file icon,
// "数据来源 [n]", the file name with its line range, the full source path in blue, which copies
// itself to the clipboard when clicked), a divider, and "AI 摘录：" over the excerpt in a
// selectable monospace box that scrolls. Every text is plain text. UI thread.
class CitationPreviewSheet : public QWidget {
    Q_OBJECT
public:
    explicit CitationPreviewSheet(CitationRef citation, QWidget* parent = nullptr);

    const CitationRef& citation() const { return _citation; }
    QLabel* titleLabel() const { return _title; }
    QLabel* fileLabel() const { return _file; }
    QLabel* pathLabel() const { return _path; }
    QLabel* excerptLabel() const { return _excerpt; }

    // "a.md · 第 3-7 行", or the file name alone without a range.
    static QString fileLine(const CitationRef& citation);

private:
    CitationRef _citation;
    QLabel* _title = nullptr;
    QLabel* _file = nullptr;
    QLabel* _path = nullptr;
    QLabel* _excerpt = nullptr;
};

}  // namespace velmora
