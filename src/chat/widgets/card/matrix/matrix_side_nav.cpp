#include "chat/widgets/card/matrix/matrix_side_nav.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"

namespace chat {

namespace {
constexpr int kBarWidth = 3;
constexpr int kInset = 8;
// The keyboard's ring, inside the row and clear of the bar.
constexpr qreal kRingWidth = 2;
constexpr qreal kRingInset = 4;
}  // namespace

// The rows and, after them, one blank row as tall as half the column less half a row.
class MatrixSideNav::Model : public QAbstractListModel {
public:
    Model(int count, QObject* parent) : QAbstractListModel(parent), _count(count) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : _count + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.row() < _count) {
            return QStringLiteral("第%1题").arg(index.row() + 1);
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.row() < _count ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    void setTail(int height) {
        if (height == _tail) return;
        _tail = height;
        Q_EMIT dataChanged(index(_count), index(_count));
    }
    int tail() const { return _tail; }
    int count() const { return _count; }

private:
    int _count;
    int _tail = 0;
};

class MatrixSideNav::Delegate : public QStyledItemDelegate {
public:
    Delegate(const MatrixSideNav& nav, QObject* parent) : QStyledItemDelegate(parent), _nav(nav) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {0, index.row() < _nav._count ? kRowHeight : _nav._model->tail()};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.row() >= _nav._count) return;
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        const bool current = index.row() == _nav._current;
        const QRect r = option.rect;
        p->save();
        if (current) {
            QColor wash = scheme.primary;
            wash.setAlphaF(0.08);
            p->fillRect(r, wash);
            p->fillRect(QRect(r.left(), r.top(), kBarWidth, r.height()), scheme.primary);
        }
        QFont font = option.font;
        font.setPixelSize(14);
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        p->setFont(font);
        p->setPen(current ? scheme.primary : framework::AppTheme::tokens().kit.grey600);
        p->drawText(r.adjusted(kInset, 0, -kInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data().toString());
        if (_nav.hasFocus() && index == _nav.currentIndex()) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(framework::AppTheme::tokens().focusRing, kRingWidth));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(r).adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset),
                               4, 4);
        }
        p->restore();
    }

private:
    const MatrixSideNav& _nav;
};

MatrixSideNav::MatrixSideNav(int count, int currentIndex, std::function<void(int)> onTap, int width,
                             QWidget* parent)
    : QListView(parent), _count(count), _current(currentIndex), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("matrixSideNav"));
    setFixedWidth(width);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    _model = new Model(count, this);
    setModel(_model);
    setItemDelegate(new Delegate(*this, this));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, framework::AppTheme::tokens().scheme.surfaceContainerLow);
    setPalette(colours);
    _scroll = new QPropertyAnimation(verticalScrollBar(), "value", this);
    _scroll->setDuration(250);
    _scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < _count && _onTap) _onTap(index.row());
    });
}

int MatrixSideNav::targetOffset(int index, int height, int maxOffset) {
    return std::clamp(index * kRowHeight - (height / 2 - kRowHeight / 2), 0,
                      std::max(0, maxOffset));
}

void MatrixSideNav::setCurrent(int index) {
    if (index == _current) return;
    _current = index;
    viewport()->update();
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        _scroll->stop();
        _scroll->setStartValue(verticalScrollBar()->value());
        _scroll->setEndValue(
            targetOffset(_current, viewport()->height(), verticalScrollBar()->maximum()));
        _scroll->start();
    });
}

void MatrixSideNav::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // The keyboard starts on the marked entry.
    if (_count > 0) setCurrentIndex(_model->index(std::clamp(_current, 0, _count - 1)));
}

void MatrixSideNav::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

void MatrixSideNav::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().row();
    if (framework::isActivationKey(*event) && row >= 0 && row < _count) {
        if (_onTap) _onTap(row);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void MatrixSideNav::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    _model->setTail(std::max(0, event->size().height() / 2 - kRowHeight / 2));
}

void MatrixSideNav::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    QPainter p(viewport());
    p.fillRect(QRect(viewport()->width() - 1, 0, 1, viewport()->height()),
               framework::AppTheme::tokens().kit.grey300);
}

}  // namespace chat
