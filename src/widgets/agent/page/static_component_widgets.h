#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "framework/theme/text_style.h"
#include "models/agent/page/button_component.h"
#include "models/agent/page/layout_component.h"
#include "models/agent/page/markdown_component.h"
#include "models/agent/page/metric_component.h"
#include "models/agent/page/tag_component.h"
#include "models/agent/page/text_component.h"
#include "models/agent/page/title_component.h"

namespace widgets {

// The display-only page components and the containers. Each is built from its record; none
// keeps state or takes callbacks. A view with nothing to show takes no space.

// The text in the style named by textStyle ("bold", "muted", any case; else plain).
class TextComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit TextComponentWidget(const models::TextComponent& text, QWidget* parent = nullptr);
    static framework::TextStyle _resolveStyle(const std::optional<QString>& textStyle);
};

// A main-colour accent bar and the text at the level's size; level 2 (also when absent) has a
// divider below.
class TitleComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit TitleComponentWidget(const models::TitleComponent& title, QWidget* parent = nullptr);
    static framework::TextStyle levelStyle(qint64 level);
};

// The content as markdown in black 87 % at 14.
class MarkdownComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownComponentWidget(const models::MarkdownComponent& markdown,
                                     QWidget* parent = nullptr);
};

// One pill per tag in the colours of _resolveColors: (fill, border and text).
class TagComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit TagComponentWidget(const models::TagComponent& tags, QWidget* parent = nullptr);
    static std::pair<QColor, QColor> _resolveColors(const std::optional<QString>& color);
};

// A main-colour button that does nothing: drawn disabled.
class ButtonComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit ButtonComponentWidget(const models::ButtonComponent& button,
                                   QWidget* parent = nullptr);
};

// A bordered box: accent bar, label, value ("-" when absent), unit and trend arrow.
class MetricComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit MetricComponentWidget(const models::MetricComponent& metric,
                                   QWidget* parent = nullptr);
    // The trend's icon and colour: "UP" red up, "DOWN" green down, "FLAT" grey level (compared
    // upper-cased); none for any other trend.
    static std::optional<std::pair<QString, QColor>> _buildTrendIcon(
        const std::optional<QString>& trend);
};

// The containers: children side by side with equal shares (row), one under another (column,
// page), or wrapping at their own widths (layout 3); layout 1 or absent is a row, any other
// value a column.
class RowComponentWidget : public QWidget {
    Q_OBJECT
public:
    RowComponentWidget(const models::PageComponents& children, double width, int depth,
                       QWidget* parent = nullptr);
};

class ColumnComponentWidget : public QWidget {
    Q_OBJECT
public:
    ColumnComponentWidget(const models::PageComponents& children, double width, int depth,
                          QWidget* parent = nullptr);
};

class LayoutComponentWidget : public QWidget {
    Q_OBJECT
public:
    LayoutComponentWidget(const models::LayoutComponent& layout, double width, int depth,
                          QWidget* parent = nullptr);
};

// Makes `widget` an empty box of zero size.
void makeEmptyBox(QWidget* widget);

}  // namespace widgets
