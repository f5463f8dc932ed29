#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "velmora/widgets/resource/models/open_file_tab.h"

class QHBoxLayout;
class QScrollArea;

namespace velmora {

// The tab strip of the file preview panel: one tab per open file in list order (icon, an
// unsaved-edit dot, the name cut with an ellipsis, a close button shown while hovered), in a
// horizontally scrolling row 40 high, then a close-all button "关闭所有". With no tabs it takes
// no space. The wheel scrolls the row; Tab reaches each tab and Enter selects it. It keeps no state
// but hover flags: the panel hands it the tabs again on each change. UI thread.
class FileTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    explicit FileTabBar(int maxTabWidth = 160, QWidget* parent = nullptr);

    void setTabs(const QList<OpenFileTab>& tabs, const std::optional<QString>& activeTabId);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void tabSelected(const QString& path);
    void tabClosed(const QString& path);
    void closeAllRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int _maxTabWidth;
    bool _empty = true;
    QScrollArea* _scroll = nullptr;
    QWidget* _row = nullptr;
    QHBoxLayout* _rowLayout = nullptr;
};

}  // namespace velmora
