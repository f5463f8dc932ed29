#pragma once

#include <QColor>
#include <QList>
#include <functional>

#include "framework/models/lobby/nav_content_node_data.h"
#include "framework/models/user/user_data.h"
#include "framework/widgets/containers.h"

class QLabel;
class QPushButton;

namespace framework {

class ElidedLabel;

struct NavContentItemCardOptions {
    // Receives table type, JSON id, content type and mode type; when set the card offers
    // "立即开始".
    std::function<void(int, int, int, int)> onStart{};
    std::function<void()> onTap{};
    QString buttonText{};
    bool showButton = false;
    bool hideFooter = false;
    double width = 0;
    double margin = 0;
    QColor bgColor{};  // the card's shadow colour
    QColor buttonTextColor{};
    QList<UserData> records{};  // newest first
};

// The card of one navigation entry: picture, title, content-type and duration tags, and a
// footer with how long ago the subject last did it and up to two buttons.
class NavContentItemCard : public CommonContainer {
    Q_OBJECT
public:
    NavContentItemCard(NavContentNodeData data, NavContentItemCardOptions options = {},
                       QWidget* parent = nullptr);

    QList<QLabel*> tags() const { return _tags; }
    ElidedLabel* title() const { return _title; }
    // Null when the footer is hidden.
    ElidedLabel* lastDone() const { return _lastDone; }
    QPushButton* startButton() const { return _start; }
    QPushButton* actionButton() const { return _action; }
    QWidget* footer() const { return _footer; }

private:
    ElidedLabel* _title = nullptr;
    QList<QLabel*> _tags;
    ElidedLabel* _lastDone = nullptr;
    QPushButton* _start = nullptr;
    QPushButton* _action = nullptr;
    QWidget* _footer = nullptr;
};

// A small pill tag of a content card.
QWidget* contentCardTag(const QString& text, QList<QLabel*>* labels, QColor fill = {},
                        QColor textColor = {});
// A raised button of a content card's footer.
QPushButton* contentCardButton(const QString& text, const QColor& textColor);

}  // namespace framework
