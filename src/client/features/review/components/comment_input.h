#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace framework {
class UnderlineTextField;
}

namespace client {

// A one-line bar at the right end of its row for a short comment: "评论点什么吧" and a send
// button. Send hands the text as typed (blanks too) to `onSubmit` and keeps it in the field;
// an empty field shows the toast "请输入评论内容" instead. UI thread.
class CommentInput : public QWidget {
    Q_OBJECT
public:
    explicit CommentInput(std::function<void(const QString&)> onSubmit, QWidget* parent = nullptr);

    framework::UnderlineTextField* field() const { return _field; }
    QToolButton* sendButton() const { return _send; }

private:
    std::function<void(const QString&)> _onSubmit;
    framework::UnderlineTextField* _field;
    QToolButton* _send;
};

}  // namespace client
