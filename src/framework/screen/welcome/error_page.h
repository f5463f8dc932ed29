#pragma once

#include <QWidget>
#include <memory>

class QPushButton;

namespace framework {

class AuthStore;

// The error page ("/error"): "网络错误..." and a way back to the account's first page.
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit ErrorPage(std::shared_ptr<AuthStore> store, QWidget* parent = nullptr);

    QPushButton* backButton() const { return _back; }

private:
    QPushButton* _back;
};

}  // namespace framework
