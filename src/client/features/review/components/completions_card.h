#pragma once

#include <QWidget>
#include <memory>

#include "models/warehouse/dwd_gpt_completions.h"

class QVBoxLayout;

namespace models {
class UserApi;
}

namespace client {

class CommentInput;
class ExpandableText;

// One logged completion of a comparison: its tags, instruction, input and output (collapsed to
// 1, 2 and 4 lines), the model with its temperature and score, the time, and the thumbs and
// comment buttons with the server's counts. A thumb adds one rating and shows the counts of the
// reply; the comment button opens the comments (loading them once when there are none); a sent
// comment takes the reply's count and list. A failed call leaves the card as it was (logged as
// non-fatal). UI thread.
class CompletionsCard : public QWidget {
    Q_OBJECT
public:
    CompletionsCard(QString title, models::DwdGptCompletions completion,
                    std::shared_ptr<models::UserApi> userApi, QWidget* parent = nullptr);

    const models::DwdGptCompletions& completion() const { return _completion; }
    QWidget* goodButton() const { return _good; }
    QWidget* badButton() const { return _bad; }
    QWidget* commentButton() const { return _comment; }
    CommentInput* commentInput() const { return _input; }
    ExpandableText* outputText() const { return _output; }

Q_SIGNALS:
    void tapped();
    // After completion() changed (a rating, the comments opened or loaded, a comment sent).
    void changed();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void rate(qint64 kind, const QString& text);
    void toggleComments();
    void sendComment(const QString& text);

    QString _title;
    models::DwdGptCompletions _completion;
    std::shared_ptr<models::UserApi> _userApi;
    QVBoxLayout* _column;
    QWidget* _good = nullptr;
    QWidget* _bad = nullptr;
    QWidget* _comment = nullptr;
    CommentInput* _input = nullptr;
    ExpandableText* _output = nullptr;
};

}  // namespace client
