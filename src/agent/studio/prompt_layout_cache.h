#pragma once

#include <QMultiHash>
#include <QPointer>
#include <QString>

class QWidget;

namespace widgets {
class DriskMarkdown;
}

namespace agent {

// Prompt views carried across a card's rebuild. A view keeps the lines it laid out at its width,
// so a rebuilt card whose prompt text is unchanged takes the view of the card it replaces and
// lays nothing out again; only a changed text is laid out afresh. Views handed back wait,
// hidden, under `holder` until the next `dropUnused`. UI thread only.
class PromptLayoutCache {
public:
    explicit PromptLayoutCache(QWidget* holder) : _holder(holder) {}

    // A view of `text` at font size 16 under `card` (not yet shown): a kept one of the same text
    // when there is one, else a new one.
    widgets::DriskMarkdown* take(const QString& text, QWidget* card);
    // Keeps the prompt views inside `card`, which is about to go.
    void keepFrom(QWidget* card);
    // Deletes the kept views that no rebuild took.
    void dropUnused();
    int kept() const { return static_cast<int>(_kept.size()); }

    static constexpr const char* kViewName = "templatePrompt";

private:
    QWidget* _holder;
    QMultiHash<QString, QPointer<widgets::DriskMarkdown>> _kept;
    int _width = 0;  // of the views last kept: a new view starts at it
};

}  // namespace agent
