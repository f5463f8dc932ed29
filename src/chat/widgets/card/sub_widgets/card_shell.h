#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "chat/widgets/card/sub_widgets/card_view_theme_data.h"

class QAbstractButton;
class QLabel;

namespace chat {

// The frame of a card conversation. Doctor: the body on the theme's background. Patient: the
// gradient, the decorative picture at the top right, the embedding screen's trailing widget, the
// rounded panel holding the body, and the title row with the close button. Takes ownership of
// the body and the trailing widget.
class CardShell : public QWidget {
    Q_OBJECT
public:
    CardShell(ShowType showType, CardViewThemeData theme, QWidget* body, QString title,
              std::function<void()> onClose, QWidget* trailing = nullptr,
              QWidget* parent = nullptr);

    QWidget* body() const { return _body; }
    // Null in the doctor frame.
    QAbstractButton* closeButton() const { return _close; }
    QLabel* titleLabel() const { return _title; }
    const CardViewThemeData& theme() const { return _theme; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF panelRect() const;

    ShowType _showType;
    CardViewThemeData _theme;
    QWidget* _body;
    QWidget* _trailing;
    QWidget* _decoration = nullptr;
    QWidget* _header = nullptr;
    QLabel* _title = nullptr;
    QAbstractButton* _close = nullptr;
};

}  // namespace chat
