#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace velmora {

class CompactStore;

// The strip "正在压缩上下文，请稍候..." with a spinner while the history is being compacted.
class _CompactingBanner : public QWidget {
    Q_OBJECT
public:
    explicit _CompactingBanner(QWidget* parent = nullptr);
};

// Follows CompactStore.isCompacting of `store`: the banner while it is true, nothing otherwise;
// the change grows or shrinks the height over 250 ms, and the animation stops when done. UI
// thread.
class CompactStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit CompactStatusBar(CompactStore& store, QWidget* parent = nullptr);

    bool isShowingBanner() const;
    bool isAnimating() const { return _animation.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    QPointer<CompactStore> _store;
    _CompactingBanner* _banner;
    QVariantAnimation _animation;
    double _shown = 0;  // 0 idle .. 1 banner
};

}  // namespace velmora
