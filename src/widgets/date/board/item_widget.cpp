#include "widgets/date/board/item_widget.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

#include "framework/theme/app_theme.h"
#include "widgets/date/board/date_time_util.h"

namespace widgets {

namespace {

const QColor redAccent80 = [] {
    QColor c(0xFF, 0x52, 0x52);
    c.setAlphaF(0.8);
    return c;
}();

}  // namespace

ItemWidget::ItemWidget(ItemWidgetConfig config, QWidget* parent)
    : QWidget(parent),
      _config(std::move(config)),
      _edit(new PickerItemLineEdit(this)),
      _inputTimer(new QTimer(this)),
      _textSyncTimer(new QTimer(this)) {
    _map = _config.option->map();
    _selectedIndex = _config.option->selectedIndex();
    _offset = _selectedIndex * itemExtent;
    _config.option->attach(this);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    _scroll.setEasingCurve(DateTimeUtil::easeIn());
    _scroll.setDuration(200);
    connect(&_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { scrollTo(v.toDouble()); });
    connect(&_scroll, &QVariantAnimation::finished, this, [this] {
        if (_config.onChange) _config.onChange(_selectedIndex);
    });

    _correct.setDuration(300);
    _correct.setStartValue(_config.foregroundColor);
    _correct.setEndValue(redAccent80);
    connect(&_correct, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&_correct, &QVariantAnimation::finished, this, [this] {
        if (_correct.direction() == QAbstractAnimation::Forward) {
            _correct.setDirection(QAbstractAnimation::Backward);
            _correct.start();
        }
    });

    _inputTimer->setSingleShot(true);
    _inputTimer->setInterval(200);
    connect(_inputTimer, &QTimer::timeout, this, [this] {
        if (const auto index = std::exchange(_pendingInput, std::nullopt)) toAnimateChange(*index);
    });
    _textSyncTimer->setSingleShot(true);
    _textSyncTimer->setInterval(300);
    connect(_textSyncTimer, &QTimer::timeout, this, &ItemWidget::setText);

    _edit->setMaxLength(_config.option->type() == DateType::year ? 4 : 2);
    _edit->setAlignment(Qt::AlignCenter);
    _edit->setFrame(false);
    _edit->setTextMargins(2, 0, 0, 4);
    _edit->setInputMethodHints(Qt::ImhDigitsOnly);
    _edit->setObjectName(toString(_config.option->type()).section(u'.', 1));
    _edit->setText(QString::number(_map.value(_selectedIndex)));
    _edit->setCursorPosition(_edit->text().size());
    _edit->setAttribute(Qt::WA_TranslucentBackground);
    _edit->setStyleSheet(QStringLiteral("background: transparent;"));
    QFont f = _edit->font();
    f.setPixelSize(17);
    f.setWeight(QFont::Bold);
    _edit->setFont(f);
    if (_config.textColor) {
        QPalette p = _edit->palette();
        p.setColor(QPalette::Text, *_config.textColor);
        _edit->setPalette(p);
    }
    _edit->hide();
    _edit->installEventFilter(this);
    connect(_edit, &QLineEdit::textEdited, this, &ItemWidget::onChangeText);
    connect(_edit, &QLineEdit::returnPressed, _edit, [this] { _edit->clearFocus(); });
}

ItemWidget::~ItemWidget() { _config.option->detach(this); }

QSize ItemWidget::sizeHint() const { return {60, wheelCount() * itemExtent}; }

QRect ItemWidget::wheelBox() const {
    const int h = wheelCount() * itemExtent;
    return {0, (height() - h) / 2, width(), h};
}

QRect ItemWidget::centreRow() const {
    return {8, (height() - itemExtent) / 2, std::max(0, width() - 16), itemExtent};
}

QColor ItemWidget::correctColor() const {
    const QVariant v = _correct.currentValue();
    return v.isValid() && _correct.state() != QAbstractAnimation::Stopped ? v.value<QColor>()
                                                                          : _config.foregroundColor;
}

int ItemWidget::shownIndex() const {
    if (_map.isEmpty()) return 0;
    return std::clamp(static_cast<int>(std::lround(_offset / itemExtent)), 0,
                      static_cast<int>(_map.size()) - 1);
}

void ItemWidget::resizeEvent(QResizeEvent*) { _edit->setGeometry(centreRow()); }

void ItemWidget::scrollTo(double offset) {
    const double last = std::max<double>(0, (_map.size() - 1) * itemExtent);
    _offset = std::clamp(offset, 0.0, last);
    const int index = shownIndex();
    if (index != _selectedIndex) onWheelChanged(index);
    update();
}

void ItemWidget::onWheelChanged(int index) {
    _selectedIndex = index;
    if (_edit->hasFocus()) {
        _textSyncTimer->stop();
        if (!_edit->text().isEmpty()) _textSyncTimer->start();
    } else {
        setText();
    }
}

void ItemWidget::setText() {
    const QString text = QString::number(_map.value(_selectedIndex));
    if (_edit->text() != text) _edit->setText(text);
    _textSyncTimer->stop();
}

void ItemWidget::toAnimateChange(int index) {
    if (!_map.contains(index)) return;
    _selectedIndex = index;
    _scroll.stop();
    _scroll.setEasingCurve(DateTimeUtil::easeIn());
    _scroll.setDuration(200);
    _scroll.setStartValue(_offset);
    _scroll.setEndValue(double(index * itemExtent));
    _scroll.start();
}

void ItemWidget::updateState(const QMap<int, int>& map, int selectedIndex) {
    _map = map;
    if (selectedIndex != _selectedIndex) {
        toAnimateChange(selectedIndex);
    } else {
        _offset =
            std::clamp<double>(_offset, 0, std::max<double>(0, (_map.size() - 1) * itemExtent));
    }
    update();
}

void ItemWidget::settle() {
    // A slow drag ends on the nearest row; a fast one runs on, slowing down, onto the row where
    // its momentum would spend itself. The animation's end reports the row.
    constexpr double deceleration = 0.003;  // px per ms²
    constexpr double flingVelocity = 0.3;   // px per ms
    double velocity = 0;
    if (_samples.size() >= 2) {
        const auto& [t0, o0] = _samples.first();
        const auto& [t1, o1] = _samples.last();
        if (t1 > t0) velocity = (o1 - o0) / double(t1 - t0);
    }
    _samples.clear();
    double target = _offset;
    int duration = 200;
    if (std::abs(velocity) >= flingVelocity) {
        target += std::copysign(velocity * velocity / (2 * deceleration), velocity);
        duration = std::clamp(int(std::abs(velocity) / deceleration), 200, 1200);
    }
    const int last = std::max(0, static_cast<int>(_map.size()) - 1);
    const int index = std::clamp(static_cast<int>(std::lround(target / itemExtent)), 0, last);
    _selectedIndex = index;
    _scroll.stop();
    _scroll.setEasingCurve(duration > 200 ? QEasingCurve(QEasingCurve::OutCubic)
                                          : DateTimeUtil::easeIn());
    _scroll.setDuration(duration);
    _scroll.setStartValue(_offset);
    _scroll.setEndValue(double(index * itemExtent));
    _scroll.start();
}

bool ItemWidget::isFlinging() const { return isAnimating() && _scroll.duration() > 200; }

std::optional<int> ItemWidget::convertTextToIndex(const QString& text) const {
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    for (auto it = _map.cbegin(); it != _map.cend(); ++it) {
        if (it.value() == number) return it.key();
    }
    return -1;
}

void ItemWidget::onChangeText(const QString& text) {
    _inputTimer->stop();
    const auto index = convertTextToIndex(text);
    if (!index || *index < 0) return;
    _pendingInput = *index;
    _inputTimer->start();
}

void ItemWidget::changeText(const QString& text) {
    std::optional<int> index = convertTextToIndex(text);
    if (!index) {
        _edit->setText(QString::number(_map.value(_selectedIndex)));
        index = _selectedIndex;
    }
    if (*index == _selectedIndex) return;
    if (*index < 0) {
        _edit->setText(QString::number(_map.value(_selectedIndex)));
        flash();
        index = _selectedIndex;
    }
    toAnimateChange(*index);
    if (_config.onChange) _config.onChange(*index);
}

void ItemWidget::flash() {
    _correct.stop();
    _correct.setDirection(QAbstractAnimation::Forward);
    _correct.start();
}

void ItemWidget::focusField() {
    if (!_isTextEditing) {
        _isTextEditing = true;
        _edit->show();
        update();
    }
    _edit->setFocus(Qt::TabFocusReason);
    _edit->selectAll();
}

bool ItemWidget::hasColumnFocus() const { return hasFocus() || _edit->hasFocus(); }

void ItemWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason) focusField();
}

void ItemWidget::startTextEditing() {
    if (!_isTextEditing) {
        _isTextEditing = true;
        _edit->show();
        update();
    }
    QTimer::singleShot(10, this, [this] { _edit->setFocus(Qt::MouseFocusReason); });
}

void ItemWidget::updateFocusNode() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->metaObject() == &PickerItemLineEdit::staticMetaObject) return;
    setFocus(Qt::MouseFocusReason);
}

bool ItemWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        changeText(_edit->text());
        if (event->type() == QEvent::FocusIn && !_isTextEditing) {
            _isTextEditing = true;
            _edit->show();
            update();
        }
        if (event->type() == QEvent::FocusOut) Q_EMIT fieldFocusLost();
    }
    return QWidget::eventFilter(watched, event);
}

void ItemWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect band = centreRow();
    p.setPen(Qt::NoPen);
    p.setBrush(correctColor());
    p.drawRoundedRect(band, 12, 12);
    p.setClipRect(wheelBox());
    const QColor text =
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
    const double centre = band.center().y() + 0.5;
    for (auto it = _map.cbegin(); it != _map.cend(); ++it) {
        const double y = centre + it.key() * itemExtent - _offset;
        const double distance = std::abs(y - centre) / itemExtent;
        if (distance > wheelCount() / 2.0 + 0.5) continue;
        const bool selected = it.key() == _selectedIndex;
        if (selected && _isTextEditing) continue;
        QFont f = font();
        f.setWeight(QFont::Bold);
        f.setPixelSize(selected ? 17 : 14);
        p.setFont(f);
        QColor c = text;
        if (!selected) c.setAlphaF(c.alphaF() * 0.4);
        // The wheel's depth: rows shrink and fade away from the centre.
        const double scale = std::max(0.6, 1.0 - 0.08 * distance);
        c.setAlphaF(c.alphaF() * std::max(0.3, 1.0 - 0.18 * distance));
        p.setPen(c);
        p.save();
        p.translate(width() / 2.0, y);
        p.scale(1.0, scale);
        p.drawText(QRectF(-width() / 2.0, -itemExtent / 2.0, width(), itemExtent), Qt::AlignCenter,
                   QString::number(it.value()));
        p.restore();
    }
}

void ItemWidget::mousePressEvent(QMouseEvent* event) {
    updateFocusNode();
    _pressAt = event->position();
    _pressOffset = _offset;
    _dragged = false;
    _samples = {{event->timestamp(), _offset}};
}

void ItemWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressAt) return;
    const double dy = event->position().y() - _pressAt->y();
    if (!_dragged && std::abs(dy) < 4) return;
    _dragged = true;
    _scroll.stop();
    scrollTo(_pressOffset - dy);
    // Only the last 100 ms of the drag count for its speed.
    const qint64 now = event->timestamp();
    _samples.append({now, _offset});
    while (_samples.size() > 2 && now - _samples.first().first > 100) _samples.removeFirst();
}

void ItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!_pressAt) return;
    _pressAt.reset();
    if (_dragged) {
        settle();
        return;
    }
    const QPointF at = event->position();
    if (centreRow().contains(at.toPoint())) {
        startTextEditing();
        return;
    }
    const double dy = at.y() - wheelBox().top();
    const double offset = (_config.showedKeyboard && _config.showedKeyboard())
                              ? dy - 66
                              : dy - wheelCount() * itemExtent / 2.0;
    toAnimateChange(shownIndex() + static_cast<int>(std::lround(offset / itemExtent)));
}

void ItemWidget::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        toAnimateChange(std::clamp(_selectedIndex - notches, 0, static_cast<int>(_map.size()) - 1));
    event->accept();
}

}  // namespace widgets
