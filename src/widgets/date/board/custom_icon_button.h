#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>

namespace widgets {

// A 36 x 36 button of the keyboard menu: a rounded square (radius 12) in `backgroundColor`
// with a 20 px kit icon in the centre. Clicking it or pressing Space runs clicked().
class CustomIconButton : public QAbstractButton {
    Q_OBJECT
public:
    CustomIconButton(QString icon, QColor backgroundColor, std::optional<QColor> iconColor,
                     QWidget* parent = nullptr);

    const QString& iconName() const { return _icon; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _icon;
    QColor _backgroundColor;
    std::optional<QColor> _iconColor;
};

}  // namespace widgets
