#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPushButton>
#include <functional>
#include <optional>

#include "framework/widgets/decorated_box.h"

class QLabel;

namespace framework {

class CircularSpinner;

enum class MainAxisSize { min, max };

struct IconTextButtonOptions {
    bool busy = false;
    std::optional<double> fontSize{};
    double iconSize = 24;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    QColor mainColor{};  // invalid: the theme's text button colour
};

// A flat button showing an icon (a kit icon name) and a text. While busy a spinner replaces the
// icon and the button cannot be pressed; without a press callback it is disabled.
class IconTextButton : public QAbstractButton {
    Q_OBJECT
public:
    IconTextButton(std::function<void()> onPressed, QString icon, QString text,
                   IconTextButtonOptions options = {}, QWidget* parent = nullptr);

    QLabel* iconLabel() const { return _icon; }
    QLabel* textLabel() const { return _text; }
    CircularSpinner* spinner() const { return _spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _icon = nullptr;
    CircularSpinner* _spinner = nullptr;
    QLabel* _text;
};

// A raised button in the main colour with a white 16-point text, padded `padding` left and
// right when above 0.
class TextElevatedButton : public QPushButton {
    Q_OBJECT
public:
    TextElevatedButton(QString text, std::function<void()> onPressed, double padding = 0,
                       QWidget* parent = nullptr);
};

// The raised "下载pdf" button with a white print icon.
class IconTextElevatedButton : public QPushButton {
    Q_OBJECT
public:
    explicit IconTextElevatedButton(std::function<void()> onPressed, QWidget* parent = nullptr);
};

struct TabItemOptions {
    bool isFirst = false;
    bool isLast = false;
    QColor selectedBgColor{};  // invalid: light blue accent
};

// One segment of a segmented tab bar; a tap reports its index. The first segment rounds its
// left corners, the last its right ones. A bar marks the tapped segment with setSelected rather
// than making its segments again, so the segment a click focused keeps the keyboard.
class TabItem : public QAbstractButton {
    Q_OBJECT
public:
    TabItem(bool selected, int index, QString text, std::function<void(int)> onTap,
            TabItemOptions options = {}, QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QColor backgroundColor() const;
    QColor textColor() const;
    CornerRadii cornerRadii() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _selected;
    TabItemOptions _options;
};

}  // namespace framework
