#pragma once

#include <QWidget>

class QLabel;

namespace chat {

struct ChatContext;

// The full-width strip that marks where the unread messages begin: the unread label centred on
// the theme's unread background, `marginTop` above it and 24 below. UI thread only.
class UnreadHeader : public QWidget {
    Q_OBJECT
public:
    UnreadHeader(const ChatContext& context, double marginTop, QWidget* parent = nullptr);

    void setMarginTop(double marginTop);
    QLabel* label() const { return _label; }

private:
    QLabel* _label;
};

}  // namespace chat
