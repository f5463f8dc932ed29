#include "chat/widgets/card/sub_widgets/card_slider_input.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace chat {

QString CardSliderInput::valueLabel(double value) {
    if (std::isfinite(value) && value == std::floor(value)) return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

double CardSliderInput::snap(double x, double min, double max, std::optional<double> step) {
    if (!step || *step <= 0) return x;
    const double snapped = min + std::round((x - min) / *step) * *step;
    return std::clamp(snapped, std::min(min, max), std::max(min, max));
}

class CardSliderInput::Pill : public QWidget {
public:
    explicit Pill(CardSliderInput* owner) : QWidget(owner), _owner(owner) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(50);
        _grow = new QVariantAnimation(this);
        _grow->setDuration(750);
        connect(_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _extent = v.toDouble();
            update();
        });
    }

    void setDragging(bool dragging) {
        _grow->stop();
        _grow->setStartValue(_extent);
        _grow->setEndValue(dragging ? 1.0 : 0.0);
        _grow->start();
    }

protected:
    double positionAt(double x) const {
        const Options& o = _owner->_options;
        const double f = std::clamp((x - 16) / std::max(1.0, width() - 32.0), 0.0, 1.0);
        return o.min + f * (o.max - o.min);
    }
    void mousePressEvent(QMouseEvent* e) override {
        _owner->_dragging = true;
        setDragging(true);
        _owner->report(positionAt(e->position().x()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (_owner->_dragging) _owner->report(positionAt(e->position().x()));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        _owner->_dragging = false;
        setDragging(false);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const Options& o = _owner->_options;
        const double step = o.step && *o.step > 0 ? *o.step : (o.max - o.min) / 10;
        if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Down) {
            _owner->report(std::max(o.min, o.value - step));
        } else if (e->key() == Qt::Key_Right || e->key() == Qt::Key_Up) {
            _owner->report(std::min(o.max, o.value + step));
        } else {
            QWidget::keyPressEvent(e);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double h = 40 + 10 * _extent;
        const double margin = 16 * (1 - _extent);
        const QRectF bar(margin, (height() - h) / 2, width() - 2 * margin, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(224, 224, 224));
        p.drawRoundedRect(bar, h / 2, h / 2);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setColorAt(0, QColor(0x4C, 0xAF, 0x50));
        gradient.setColorAt(1, QColor(0xF4, 0x43, 0x36));
        p.setBrush(gradient);
        p.setOpacity(hasFocus() ? 1.0 : 0.9);
        p.drawRoundedRect(bar, h / 2, h / 2);
        p.setOpacity(1);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        const double cy = bar.center().y();
        const double lx = bar.left() + 16 + 11;
        const double rx = bar.right() - 16 - 11;
        if (_owner->_options.startIcon) {
            QColor mark = Qt::white;
            mark.setAlpha(200);
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawPolygon(
                QPolygonF({QPointF(lx - 5, cy - 8), QPointF(lx + 8, cy), QPointF(lx - 5, cy + 8)}));
            p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        } else {
            p.drawLine(QPointF(lx - 7, cy), QPointF(lx + 7, cy));
            p.drawLine(QPointF(rx - 7, cy), QPointF(rx + 7, cy));
            p.drawLine(QPointF(rx, cy - 7), QPointF(rx, cy + 7));
        }
        QFont f = font();
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(bar, Qt::AlignCenter, CardSliderInput::valueLabel(_owner->_options.value));
        if (hasFocus()) {
            p.setPen(QPen(QColor(0x43, 0x8A, 0xFF), 2, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(bar.adjusted(-3, -3, 3, 3), h / 2 + 3, h / 2 + 3);
        }
    }

private:
    CardSliderInput* _owner;
    QVariantAnimation* _grow;
    double _extent = 0;
};

namespace {

QLabel* greyText(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(20);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138);"));
    return label;
}

}  // namespace

CardSliderInput::CardSliderInput(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _choice = greyText(QString());
    _choice->setAlignment(Qt::AlignCenter);
    column->addWidget(_choice);
    column->addSpacing(20);
    if (!_options.leftLabel.isEmpty() || !_options.rightLabel.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(greyText(_options.leftLabel));
        row->addStretch();
        row->addWidget(greyText(_options.rightLabel));
        column->addLayout(row);
        column->addSpacing(20);
    }
    _pill = new Pill(this);
    column->addWidget(_pill);
    setValue(_options.value);
}

void CardSliderInput::setValue(double value) {
    _options.value = value;
    _choice->setText(choiceText());
    _pill->update();
}

QString CardSliderInput::choiceText() const {
    return QStringLiteral("您的选择: ") + valueLabel(_options.value);
}

void CardSliderInput::report(double position) {
    const double snapped = snap(position, _options.min, _options.max, _options.step);
    if (_options.onChanged) _options.onChanged(snapped);
}

}  // namespace chat
