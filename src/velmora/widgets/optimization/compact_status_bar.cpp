#include "velmora/widgets/optimization/compact_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "framework/platform/circular_spinner.h"
#include "velmora/stores/compact_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

_CompactingBanner::_CompactingBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("compacting"));
    setAttribute(Qt::WA_StyledBackground);
    const framework::ColorScheme& scheme = chatScheme();
    setStyleSheet(QStringLiteral("#compacting { background: %1; }")
                      .arg(cssColor(withAlpha(scheme.primaryContainer, 0.55))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    row->addWidget(new framework::CircularSpinner(13, scheme.primary, this));
    QLabel* text = plainTextLabel(QStringLiteral("正在压缩上下文，请稍候..."), this, false);
    QFont f = text->font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    text->setFont(f);
    row->addWidget(text, 1);
}

CompactStatusBar::CompactStatusBar(CompactStore& store, QWidget* parent)
    : QWidget(parent), _store(&store), _banner(new _CompactingBanner(this)) {
    _animation.setDuration(250);
    _animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _shown = v.toDouble();
        const int full = _banner->sizeHint().height();
        setFixedHeight(int(full * _shown));
        _banner->setGeometry(0, height() - full, width(), full);
    });
    connect(&_animation, &QVariantAnimation::finished, this,
            [this] { _banner->setVisible(_shown > 0); });
    connect(&store, &CompactStore::isCompactingChanged, this, &CompactStatusBar::follow);
    _shown = store.isCompacting() ? 1 : 0;
    _banner->setVisible(_shown > 0);
    setFixedHeight(_shown > 0 ? _banner->sizeHint().height() : 0);
}

bool CompactStatusBar::isShowingBanner() const { return _store && _store->isCompacting(); }

QSize CompactStatusBar::sizeHint() const { return {QWidget::sizeHint().width(), height()}; }

void CompactStatusBar::resizeEvent(QResizeEvent*) {
    const int full = _banner->sizeHint().height();
    _banner->setGeometry(0, height() - full, width(), full);
}

void CompactStatusBar::follow() {
    const double target = isShowingBanner() ? 1 : 0;
    _banner->setVisible(true);
    _animation.stop();
    _animation.setStartValue(_shown);
    _animation.setEndValue(target);
    _animation.start();
}

}  // namespace velmora
