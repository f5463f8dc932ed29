#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "models/murn/murn_profile.h"
#include "quintarel/widgets/murn_page_services.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace quintarel {

// "我的助理" ("/murns"): the account's Murns, the default one first and then "自建助理", each with
// its last activity or description; from 720 px wide beside the selected Murn's details (header,
// four figures, recent activity and the actions "仪表盘", "开始对话", "切换到此助理" or "当前激活",
// "配置" and, for custom Murns, "删除" after a red-buttoned question). Narrower, a tap opens the
// Murn's dashboard. Selecting only shows details; activating is its own action. Everything
// follows MurnStore. UI thread.
class MurnListPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoPaneWidth = 720;
    static constexpr int kListWidth = 240;
    static inline const QString kEmojiMark = QStringLiteral("🤖");

    MurnListPage(std::function<void(qint64 murnId)> onChat, MurnPageServices services,
                 QWidget* parent = nullptr);
    ~MurnListPage() override;

    std::optional<qint64> selectedMurnId() const { return _selected; }
    bool isTwoPane() const { return _twoPane; }
    // 0 loading, 1 "还没有助理", 2 the list.
    int page() const;
    framework::VirtualListView* list() const { return _list; }
    // The keys of the list's rows in order: Murn ids, and "section" for "自建助理".
    QStringList rowKeys() const;
    // The detail panel's column (null in the narrow layout).
    QWidget* detailPanel() const { return _detail; }
    QPushButton* createButton() const { return _create; }
    // A detail action by its label, or null when not shown.
    QPushButton* detailAction(const QString& label) const;
    QWidget* activeChip() const { return _activeChip; }

    // What a tap on the Murn's row does.
    void tapMurn(qint64 id);
    void _confirmDelete(const models::MurnProfile& murn);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildDetail();
    QWidget* makeItem(const models::MurnProfile& murn);
    void openDashboard(qint64 id);

    std::function<void(qint64)> _onChat;
    MurnPageServices _services;
    std::optional<qint64> _selected;
    bool _twoPane = false;
    QList<models::MurnProfile> _rows;
    quint64 _revision = 0;
    QStackedLayout* _stack = nullptr;
    QPushButton* _create = nullptr;
    QWidget* _panes = nullptr;
    QWidget* _divider = nullptr;
    framework::KeyedCards* _cards = nullptr;
    framework::VirtualListView* _list = nullptr;
    QWidget* _detailHost = nullptr;
    QVBoxLayout* _detailColumn = nullptr;
    QWidget* _detail = nullptr;
    QWidget* _activeChip = nullptr;
    QList<QPushButton*> _detailActions;
};

}  // namespace quintarel
