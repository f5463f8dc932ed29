#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QHBoxLayout;
class QStackedWidget;
class QTabBar;

namespace solution {

// The assessment and training centre: five tab pages the application builds, its pickers in the
// title row and a refresh that builds all five pages anew.
class SolutionHubScreen : public QWidget {
    Q_OBJECT
public:
    // A tab page for the refresh generation, parented by the hub.
    using PageBuilder = std::function<QWidget*(QWidget* parent, int generation)>;
    using ContextControlsBuilder = std::function<QWidget*(QWidget* parent, int currentTab)>;
    using BackgroundBuilder = std::function<QWidget*(QWidget* parent)>;

    struct Builders {
        PageBuilder library;
        PageBuilder execution;
        PageBuilder quality;
        PageBuilder report;
        PageBuilder configuration;
        ContextControlsBuilder contextControls;
        BackgroundBuilder background;
        std::function<void()> onRefresh;
        QString title;
    };

    explicit SolutionHubScreen(Builders builders, QWidget* parent = nullptr);

    int currentTab() const { return _currentTab; }
    int refreshGeneration() const { return _refreshGeneration; }
    QTabBar* tabBar() const { return _tabs; }

private:
    void refresh();
    void buildPages();
    void buildContextControls();

    Builders _builders;
    QTabBar* _tabs;
    QStackedWidget* _pages;
    QHBoxLayout* _titleRow;
    QWidget* _contextControls = nullptr;
    int _currentTab = 0;
    int _refreshGeneration = 0;
};

}  // namespace solution
