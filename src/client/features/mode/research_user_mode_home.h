#pragma once

#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace client {

// The subject-facing home layout: a dark stage with the top bar (label capsule and the
// "刷新任务", "资源本", "学情报告", "退出" capsules), the learning panel holding `stage` beside the
// AI panel (7 : 3, stacked below 900 pixels of width) and the bottom dock. It holds no state.
class ResearchUserModeHome : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCompactWidth = 900;
    static constexpr int kTopBarRowWidth = 760;

    struct Actions {
        std::function<void()> onExit;
        std::function<void()> onRefresh;
        std::function<void()> onResources;
        std::function<void()> onPreInquiry;
        std::function<void()> onReport;  // empty: "学情报告" is inert
    };

    ResearchUserModeHome(QString title, QString label, QWidget* stage, Actions actions,
                         QWidget* parent = nullptr);

    bool isCompact() const { return _compact; }
    bool labelAboveCapsules() const { return _labelAbove; }
    QWidget* learningPanel() const { return _learningPanel; }
    QWidget* aiPanel() const { return _aiPanel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyWidth(int width);

    QBoxLayout* _topBar;
    QBoxLayout* _body;
    QWidget* _learningPanel;
    QWidget* _aiPanel;
    bool _compact = false;
    bool _labelAbove = false;
};

}  // namespace client
