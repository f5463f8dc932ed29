#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace framework {

// The strip along the bottom of a content card: a light blue to white gradient, square at the
// top and rounded at the bottom like the card.
class CardFooterStrip : public QWidget {
    Q_OBJECT
public:
    CardFooterStrip(int alpha, double radius, QWidget* parent = nullptr);
    QHBoxLayout* row() const { return _row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _alpha;
    double _radius;
    QHBoxLayout* _row;
};

}  // namespace framework
