#include "framework/widgets/containers.h"

#include <QGuiApplication>
#include <QScreen>

#include "framework/theme/app_theme.h"

namespace framework {

namespace {

int px(double v) { return qRound(v); }

QMargins allSides(double v) { return QMargins(px(v), px(v), px(v), px(v)); }

// A chat bubble: a flat fill with one sharp corner, set off from the side it does not speak from.
BoxDecoration chatBubble(const QColor& fill, const CornerRadii& radii, const QMargins& margin) {
    BoxDecoration d;
    d.fill = [fill] { return fill; };
    d.radii = radii;
    d.margin = margin;
    d.padding = allSides(10);
    return d;
}

BoxShadow cardShadow(const QColor& bgColor) {
    const ThemeTokens& t = AppTheme::tokens();
    const QColor color =
        (!bgColor.isValid() || bgColor == t.kit.white) ? colorWithAlpha(t.kit.black, 20) : bgColor;
    return {color, {0, 4}, 12, 0};
}

}  // namespace

BoxDecoration CommonContainer::decorationFor(const CommonContainerOptions& o) {
    const ThemeTokens& t = AppTheme::tokens();
    BoxDecoration d;
    const QColor fill = o.color;
    d.fill = [fill] { return fill.isValid() ? fill : AppTheme::tokens().scheme.surface; };
    if (o.noBorder) {
        d.borderColor = QColor();
    } else if (o.selected) {
        d.borderColor = o.borderColor.isValid() ? o.borderColor : t.primaryColor;
        d.borderWidths = QMargins(px(o.leftBorder), 1, 1, 1);
    } else {
        d.borderColor = t.kit.white;
        d.borderWidths = QMargins(1, 1, 1, 1);
    }
    d.radii = o.justTopRadius ? CornerRadii{o.radius, o.radius, 0, 0} : CornerRadii::all(o.radius);
    d.shadow = cardShadow(o.bgColor);
    d.margin = allSides(o.margin);
    d.padding = o.paddingGeometry.value_or(allSides(o.padding));
    return d;
}

CommonContainer::CommonContainer(QWidget* child, double width, CommonContainerOptions options,
                                 QWidget* parent)
    : DecoratedBox(child, decorationFor(options), width, options.height, parent) {}

StrictContainer::StrictContainer(QWidget* child, double width, double radius,
                                 StrictContainerOptions options, QWidget* parent)
    : DecoratedBox(
          child,
          [&] {
              const ThemeTokens& t = AppTheme::tokens();
              BoxDecoration d;
              const QColor white = t.kit.white;
              d.fill = [white] { return white; };
              d.borderColor = white;
              d.borderWidths = QMargins(1, 1, 1, 1);
              d.radii = CornerRadii::all(radius);
              if (options.boxShadow) d.shadow = cardShadow({});
              return d;
          }(),
          std::isinf(width) ? 0 : width, options.height, parent) {
    if (std::isinf(width)) setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
}

TagContainer::TagContainer(QWidget* text, TagContainerOptions o, QWidget* parent)
    : DecoratedBox(
          text,
          [&] {
              const ThemeTokens& t = AppTheme::tokens();
              BoxDecoration d;
              const QColor fill = o.color.isValid() ? o.color : colorWithOpacity(t.kit.grey, 0.1);
              d.fill = [fill] { return fill; };
              // A pill: the radius of the screen's width, clamped to half the height.
              const double pill = QGuiApplication::primaryScreen()
                                      ? QGuiApplication::primaryScreen()->size().width()
                                      : 10000;
              d.radii = CornerRadii::all(o.maxRadius ? pill : o.radius);
              d.shadow = BoxShadow{colorWithOpacity(t.kit.grey, 0.1), {0, 2}, 7, 2};
              d.margin =
                  o.marginRight > 0 ? QMargins(0, 0, px(o.marginRight), 0) : allSides(o.margin);
              d.padding = QMargins(10, px(o.padding), 10, px(o.padding));
              return d;
          }(),
          0, 0, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

BorderContainer::BorderContainer(QWidget* child, BorderContainerOptions o, QWidget* parent)
    : DecoratedBox(
          child,
          [&] {
              const ThemeTokens& t = AppTheme::tokens();
              BoxDecoration d;
              d.borderColor =
                  (!o.color.isValid() || o.color == t.kit.white) ? t.primaryColor : o.color;
              d.borderWidths = QMargins(1, 1, 1, 1);
              d.radii = CornerRadii::all(5);
              d.margin = QMargins(0, 5, 0, 0);
              d.padding = allSides(5);
              return d;
          }(),
          o.width.value_or(0), 0, parent) {}

AssistantContainer::AssistantContainer(QWidget* child, QWidget* parent)
    : DecoratedBox(child,
                   chatBubble(colorWithAlpha(AppTheme::tokens().kit.grey, 20), {10, 10, 10, 0},
                              QMargins(0, 10, 20, 0)),
                   0, 0, parent) {}

UserContainer::UserContainer(QWidget* child, QWidget* parent)
    : DecoratedBox(child,
                   chatBubble(colorWithAlpha(AppTheme::tokens().primaryColor, 200), {10, 10, 0, 10},
                              QMargins(20, 10, 0, 0)),
                   0, 0, parent) {}

}  // namespace framework
