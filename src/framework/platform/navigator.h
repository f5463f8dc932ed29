#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

#include "framework/platform/route.h"

namespace framework {

class Navigator;
class Router;

// Names one navigator so that code without a widget at hand can reach it, and so that a
// shell can find its nested navigator again after moving it between layouts.
class NavigatorKey {
public:
    explicit NavigatorKey(QString debugLabel) : _debugLabel(std::move(debugLabel)) {}
    NavigatorKey(const NavigatorKey&) = delete;
    NavigatorKey& operator=(const NavigatorKey&) = delete;

    const QString& debugLabel() const { return _debugLabel; }
    // The navigator built with this key while it exists, else null.
    Navigator* currentNavigator() const { return _navigator; }

private:
    friend class Navigator;
    QString _debugLabel;
    QPointer<Navigator> _navigator;
};

// Tells a push that its page left the stack, with the value it was popped with (invalid when
// it was removed by a go).
class PageCompletion : public QObject {
    Q_OBJECT
public:
    void complete(const QVariant& result);

signals:
    void completed(const QVariant& result);

private:
    bool _done = false;
};

// A stack of pages, the top one shown and the others kept alive beneath it. The router fills
// it; a shell route's page holds a nested navigator of its own.
class Navigator : public QWidget {
    Q_OBJECT
public:
    struct Page {
        // Identifies a page across navigations, so that a go keeps the pages it shares with
        // the current stack.
        QString key;
        RouteState state;
        // Null for the router's error page.
        const Route* route = nullptr;
        QPointer<QWidget> widget;
        // A shell page's nested navigator.
        QPointer<Navigator> nested;
        // Set on pushed pages.
        std::shared_ptr<PageCompletion> completion;
    };

    Navigator(Router* router, NavigatorKey* key, QWidget* parent = nullptr);
    ~Navigator() override;

    Router* router() const { return _router; }
    NavigatorKey* key() const { return _key; }
    qsizetype depth() const { return static_cast<qsizetype>(_pages.size()); }
    const std::vector<Page>& pages() const { return _pages; }
    const Page* top() const { return _pages.empty() ? nullptr : &_pages.back(); }

    // Takes ownership of page.widget and shows it on top; a slide page slides in.
    void pushPage(Page page);
    // Removes the top page (a slide page slides out first) and completes its push with
    // `result`.
    void popPage(const QVariant& result);
    // A kept page now stands for another location.
    void updateState(qsizetype index, RouteState state) { _pages[index].state = std::move(state); }
    // Removes every page from `index` on at once; their pushes complete with nothing.
    void truncate(qsizetype index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTop();
    // When the window's focus went with a page that left or was hidden (or there is none), the
    // top page takes it, so the keyboard keeps working without a click; focus elsewhere in the
    // window (a shell's side bar) stays where it is.
    void focusTopIfLost();

    Router* _router;
    NavigatorKey* _key;
    std::vector<Page> _pages;
};

}  // namespace framework
