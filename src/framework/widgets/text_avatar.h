#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace framework {

enum class Shape { Rectangle, Circular, None };

// A 48 × 48 name badge: the given name of a three-character Chinese name, the whole of another
// Chinese name, or the first character of any other text, in white on a colour derived from the
// text unless one is given.
class TextAvatar : public QWidget {
    Q_OBJECT
public:
    explicit TextAvatar(QString text, Shape shape = Shape::Circular, QColor background = {},
                        QWidget* parent = nullptr);

    QString displayedText() const { return _shown; }
    QColor backgroundColor() const { return _background; }
    double cornerRadius() const;

    static QString textConfiguration(const QString& text);
    static bool isChineseCharacter(const QString& text);

    QSize sizeHint() const override { return {48, 48}; }

    // What is drawn: the displayed text at 16 px, smaller (down to 10 px) when it would not fit
    // inside the padding, and at 10 px only its leading characters that fit.
    struct Fitted {
        QFont font;
        QString text;
    };
    Fitted fitted() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _shown;
    Shape _shape;
    QColor _background;
};

}  // namespace framework
