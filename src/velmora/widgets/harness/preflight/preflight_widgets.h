#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/platform/virtual_list_delegate.h"
#include "velmora/widgets/harness/preflight/preflight_dialog_state.h"

class QLabel;

namespace framework {
class VirtualListView;
}

namespace velmora {

// The colour of each action's icon; `error` and `outline` are the theme's.
QColor preflightActionColour(PreflightAction action);
// "仅限 desktop/mobile", "缺少 shell, python" or "能力不足".
QString preflightSkipReasonText(const PreflightPackageItem& item);
// The platform pill's text: its label, two spaces and its counts.
QString preflightPlatformSummary(const QString& platform, const PreflightPlatformResult& result);
// The summary banner's text, or "所有平台的包均可正常安装，配置无问题。".
QString preflightSummaryText(const PreflightResult& result);
// The filter pills of a result in order, each its label with its count and its filter.
QList<std::pair<QString, PreflightFilter>> preflightFilterPills(const PreflightResult& result);

// A pill of text on a tint of its colour; selected ones bold with a border in the colour. Its
// look changes animate over 120 ms.
class PreflightPill : public QWidget {
    Q_OBJECT
public:
    PreflightPill(const QString& text, const QColor& colour, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    QString text() const { return _text; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString _text;
    QColor _colour;
    bool _selected = false;
    double _selection = 0;  // 0 → 1 as the selected look fades in
};

// One package on one platform: its action icon, type badge, id and version; a skipped row adds
// the reason badge, "修复" (when its registry record is known) and a chevron, and unfolds the
// reason's explanation under it when expanded.
class PreflightPackageRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& key)> toggle;
        std::function<void(const PreflightPackageItem&)> fix;
    };
    explicit PreflightPackageRow(QWidget* parent = nullptr);
    void bind(const QString& platform, const PreflightPackageItem& item, bool expanded,
              Actions actions);
    const PreflightPackageItem& item() const { return _item; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();

    QString _platform;
    PreflightPackageItem _item;
    bool _expanded = false;
    Actions _actions;
};

// The rows of one platform under the dialog's filter, for a virtual list.
class PreflightRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PreflightRowModel(QObject* parent = nullptr);
    void setRows(const QString& platform, QList<PreflightPackageItem> items,
                 const PreflightDialogState& state);
    const QString& platform() const { return _platform; }
    const PreflightPackageItem& itemAt(int row) const { return _items.at(row); }
    bool expandedAt(int row) const { return _expanded.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString _platform;
    QList<PreflightPackageItem> _items;
    QList<bool> _expanded;
};

// The result phase: header with context and mode, one pill per platform, the filter pills, the
// rows of one platform or of two side by side, the summary banner, and "关闭" and "重新预检".
class PreflightResultView : public QWidget {
    Q_OBJECT
public:
    PreflightResultView(PreflightDialogState* state, std::function<void()> close,
                        QWidget* parent = nullptr);
    ~PreflightResultView() override;

    // Shows the state's current result, filter and expanded rows.
    void refresh();
    QList<framework::VirtualListView*> lists() const { return _lists; }

private:
    class RowDelegate;
    QWidget* buildHeader();
    QWidget* buildColumn(int index, const QString& platform, QWidget* parent);

    PreflightDialogState* _state;
    std::function<void()> _close;
    QWidget* _summaries = nullptr;
    QWidget* _filters = nullptr;
    QWidget* _body = nullptr;
    QWidget* _banner = nullptr;
    QLabel* _context = nullptr;
    std::unique_ptr<RowDelegate> _delegate;
    QList<PreflightRowModel*> _models;
    QList<framework::VirtualListView*> _lists;
    QList<QWidget*> _empties;
};

}  // namespace velmora
