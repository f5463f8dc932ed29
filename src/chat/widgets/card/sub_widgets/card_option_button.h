#pragma once

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

namespace chat {

// The large rounded option button, always 54 high: the main colour with white text when
// selected, a pale blue with dark text otherwise; the label centred on at most two lines. Without
// a tap callback it only shows. Enter and Space press it.
class CardOptionButton : public QAbstractButton {
    Q_OBJECT
public:
    CardOptionButton(QString label, bool selected, std::function<void()> onTap, double radius,
                     QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    double radius() const { return _radius; }

    QSize sizeHint() const override;

    static constexpr int kHeight = 54;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool _selected;
    double _radius;
};

// What an option selector shows of an option, and the value it stands for.
struct CardOptionPresentation {
    QString label;
    QString value;
};

// A column of option buttons, 12 apart, over a set of chosen values; a tap asks the owner to
// toggle that value (the selector keeps no selection of its own).
class CardOptionSelector : public QWidget {
    Q_OBJECT
public:
    CardOptionSelector(QList<CardOptionPresentation> options, QSet<QString> selectedValues,
                       std::function<void(const QString& value, bool selected)> onToggle,
                       QWidget* parent = nullptr);

    const QList<CardOptionButton*>& buttons() const { return _buttons; }

private:
    QList<CardOptionButton*> _buttons;
};

}  // namespace chat
