#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace client {

class ResearchStore;

// One entry of the filter's menus: the value sent and the label shown.
struct RangeItem {
    QString key;
    QString label;
};

// The patient list's filter: sort key, order and keyword. The menus change only the filter;
// "搜索" stores the search in the research store (sort, order, keyword, the range 0 to 100 on
// "score") and runs `onFilter`. Starts at "score", "desc" and an empty keyword. UI thread.
class DataflowFilter : public QWidget {
    Q_OBJECT
public:
    static const QList<RangeItem>& rangeItems();
    static const QList<RangeItem>& orderItems();

    DataflowFilter(std::shared_ptr<ResearchStore> research, std::function<void()> onFilter,
                   QWidget* parent = nullptr);

    QComboBox* sortMenu() const { return _sort; }
    QComboBox* orderMenu() const { return _order; }
    QLineEdit* keyword() const { return _keyword; }
    QPushButton* searchButton() const { return _search; }

private:
    void search();

    std::shared_ptr<ResearchStore> _research;
    std::function<void()> _onFilter;
    QComboBox* _sort;
    QComboBox* _order;
    QLineEdit* _keyword;
    QPushButton* _search;
};

}  // namespace client
