#pragma once

#include <QWidget>

class QPushButton;

namespace framework {

// The error page ("/error"): "网络错误..." and a way back to the account's first page.
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit ErrorPage(QWidget* parent = nullptr);

    QPushButton* backButton() const { return _back; }

private:
    QPushButton* _back;
};

}  // namespace framework
