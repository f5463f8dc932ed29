#pragma once

#include <QWidget>

class QResizeEvent;

namespace framework {
struct PromptItemData;
}

namespace widgets {

// One message of a session's conversation, drawn by its role: the user's markdown in the user
// bubble on the right, the assistant's in the assistant bubble on the left, a tool result as
// monospace text in a box headed "工具调用结果", any other role as small italic text, centred.
class SessionMessageItem : public QWidget {
    Q_OBJECT
public:
    explicit SessionMessageItem(const framework::PromptItemData& item, QWidget* parent = nullptr);

    const QString& role() const { return _role; }
    // The view of the message's content.
    QWidget* content() const { return _content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _role;
    QWidget* _box = nullptr;  // the bubble or box around the content
    QWidget* _content = nullptr;
};

}  // namespace widgets
