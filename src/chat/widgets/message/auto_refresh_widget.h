#pragma once

#include <QWidget>
#include <memory>

class QPushButton;
class QTimer;

namespace chat {

class ChatMgr;

// The wait for the next card: bouncing dots, and after 3 s also "刷新", which reconnects the
// gateway when its socket is closed, asks the server to resend the current step
// ("trigger_refresh") and waits again. The card view keeps one and calls `startWaiting` each
// time it shows it. UI thread only.
class AutoRefreshWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 3000;

    explicit AutoRefreshWidget(std::shared_ptr<ChatMgr> chatMgr, QWidget* parent = nullptr);

    void startWaiting();
    bool isWaiting() const { return _waiting; }
    QPushButton* refreshButton() const { return _refresh; }

    // "刷新" pressed.
    void refresh();

private:
    std::shared_ptr<ChatMgr> _mgr;
    QTimer* _timer;
    QPushButton* _refresh;
    bool _waiting = true;
};

}  // namespace chat
