#pragma once

#include <QString>

#include "framework/widgets/screen_furniture.h"

class QPushButton;

namespace framework {

// What stands in a list's place while it shows no rows: "加载中..." while its load runs,
// "加载失败， 请检查网络后重试" with "重试" after a failed load, and the list's own empty message
// only once the answer came back empty. It starts loading; "重试" emits retryRequested, the owner
// loads again. UI thread.
class ListPlaceholder : public Empty {
    Q_OBJECT
public:
    enum class State { loading, failed, empty };

    explicit ListPlaceholder(QString emptyMessage, EmptyOptions options = {},
                             QWidget* parent = nullptr);
    void setState(State state);
    State state() const { return _state; }
    QPushButton* retryButton() const { return _retry; }

    static QString loadingText();
    static QString failedText();

Q_SIGNALS:
    void retryRequested();

private:
    QString _emptyMessage;
    State _state = State::loading;
    QWidget* _icon;
    QPushButton* _retry;
};

}  // namespace framework
