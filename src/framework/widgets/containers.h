#pragma once

#include <optional>

#include "framework/widgets/decorated_box.h"

namespace framework {

struct CommonContainerOptions {
    QColor bgColor{};      // shadow colour; invalid or white: black at alpha 20
    QColor borderColor{};  // selected border; invalid: the main colour
    QColor color{};        // fill; invalid: the theme's surface colour
    double height = 0;
    bool justTopRadius = false;
    double leftBorder = 5;
    double margin = 0;
    bool noBorder = false;
    double padding = 10;
    std::optional<QMargins> paddingGeometry{};
    double radius = 5;
    bool selected = false;
};

// The general card of the kit.
class CommonContainer : public DecoratedBox {
    Q_OBJECT
public:
    CommonContainer(QWidget* child, double width, CommonContainerOptions options = {},
                    QWidget* parent = nullptr);
    static BoxDecoration decorationFor(const CommonContainerOptions& options);
};

struct StrictContainerOptions {
    bool boxShadow = true;
    double height = 0;
};

// A white box with a white hairline and the card shadow, no margin or padding.
class StrictContainer : public DecoratedBox {
    Q_OBJECT
public:
    StrictContainer(QWidget* child, double width, double radius,
                    StrictContainerOptions options = {}, QWidget* parent = nullptr);
};

struct TagContainerOptions {
    QColor color{};  // invalid: grey at 10%
    double margin = 0;
    double marginRight = 5;
    bool maxRadius = false;
    double padding = 5;
    double radius = 5;
};

// A chip around a text.
class TagContainer : public DecoratedBox {
    Q_OBJECT
public:
    TagContainer(QWidget* text, TagContainerOptions options = {}, QWidget* parent = nullptr);
};

struct BorderContainerOptions {
    QColor color{};                     // invalid or white: the main colour
    std::optional<double> width = 400;  // none or not above 0: natural width
};

// An outlined box.
class BorderContainer : public DecoratedBox {
    Q_OBJECT
public:
    BorderContainer(QWidget* child, BorderContainerOptions options = {}, QWidget* parent = nullptr);
};

// The assistant's side of a conversation: a grey bubble with room on its right.
class AssistantContainer : public DecoratedBox {
    Q_OBJECT
public:
    explicit AssistantContainer(QWidget* child, QWidget* parent = nullptr);
};

// The user's side of a conversation: a brand-coloured bubble with room on its left.
class UserContainer : public DecoratedBox {
    Q_OBJECT
public:
    explicit UserContainer(QWidget* child, QWidget* parent = nullptr);
};

}  // namespace framework
