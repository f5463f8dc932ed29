#include "framework/platform/navigator.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

namespace framework {

namespace {
constexpr int kSlideMs = 150;

void discardPage(Navigator::Page& page, const QVariant& result) {
    if (page.widget) {
        page.widget->hide();
        // Later: the page may be removing itself from one of its own handlers.
        page.widget->deleteLater();
    }
    if (page.completion) page.completion->complete(result);
}
}  // namespace

void PageCompletion::complete(const QVariant& result) {
    if (_done) return;
    _done = true;
    Q_EMIT completed(result);
}

Navigator::Navigator(Router* router, NavigatorKey* key, QWidget* parent)
    : QWidget(parent), _router(router), _key(key) {
    if (_key) _key->_navigator = this;
}

Navigator::~Navigator() {
    // Pages are children and go with this widget; their pushes must still complete.
    for (Page& page : _pages) {
        if (page.completion) page.completion->complete({});
    }
}

void Navigator::pushPage(Page page) {
    QWidget* widget = page.widget;
    widget->setParent(this);
    widget->setGeometry(rect());
    const bool slide = page.route && page.route->kind == PageKind::slide && !_pages.empty();
    _pages.push_back(std::move(page));
    widget->show();
    widget->raise();
    if (slide) {
        auto* animation = new QPropertyAnimation(widget, "pos", widget);
        animation->setDuration(kSlideMs);
        animation->setStartValue(QPoint(width(), 0));
        animation->setEndValue(QPoint(0, 0));
        connect(animation, &QPropertyAnimation::finished, this, &Navigator::showTop);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        showTop();
    }
}

void Navigator::popPage(const QVariant& result) {
    if (_pages.empty()) return;
    Page page = std::move(_pages.back());
    _pages.pop_back();
    showTop();
    if (page.widget && page.route && page.route->kind == PageKind::slide) {
        // Stays above the revealed page while it slides out.
        QWidget* widget = page.widget;
        widget->raise();
        auto* animation = new QPropertyAnimation(widget, "pos", widget);
        animation->setDuration(kSlideMs);
        animation->setStartValue(widget->pos());
        animation->setEndValue(QPoint(width(), 0));
        connect(animation, &QPropertyAnimation::finished, widget, &QWidget::deleteLater);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        if (page.completion) page.completion->complete(result);
        return;
    }
    discardPage(page, result);
    focusTopIfLost();
}

void Navigator::truncate(qsizetype index) {
    while (depth() > index) {
        Page page = std::move(_pages.back());
        _pages.pop_back();
        discardPage(page, {});
    }
    showTop();
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Page& page : _pages) {
        if (page.widget) page.widget->setGeometry(rect());
    }
}

void Navigator::showTop() {
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        QWidget* widget = _pages[i].widget;
        if (!widget) continue;
        if (i + 1 == _pages.size()) {
            widget->move(0, 0);
            widget->show();
            widget->raise();
        } else {
            widget->hide();
        }
    }
    focusTopIfLost();
}

void Navigator::focusTopIfLost() {
    if (_pages.empty() || !_pages.back().widget) return;
    QWidget* top = _pages.back().widget;
    // The window's focus, kept while another window (a dialog) is active.
    const QWidget* focus = window()->focusWidget();
    const bool lost = !focus || !focus->isVisible() ||
                      (isAncestorOf(focus) && focus != top && !top->isAncestorOf(focus));
    if (lost) top->setFocus(Qt::OtherFocusReason);
}

}  // namespace framework
