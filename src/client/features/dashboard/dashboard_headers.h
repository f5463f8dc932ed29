#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace client {

// The product's research title in the main colour over the slogan.
class SloganHeader : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("MorvaNet 科研工作站");
    explicit SloganHeader(QWidget* parent = nullptr);
};

// A list's title with a "查看更多" button that runs the action.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(QString title, std::function<void()> action, QWidget* parent = nullptr);

    // "查看更多": the list under the header follows it in the Tab order.
    QPushButton* moreButton() const { return _more; }

private:
    QPushButton* _more;
};

}  // namespace client
