#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "models/research/user_subject.h"

class QStackedWidget;

namespace framework {
class ListPlaceholder;
class MasonryGrid;
class Paginator;
}  // namespace framework

namespace models {
class SubjectApi;
}

namespace client {

// A paged picker of the account's subjects, 18 a page in three columns, for the dialogs that
// choose a subject. A tap on a subject with an account calls `onSelected` with its user id and
// subject id as texts and its name, and highlights it; a subject without one shows the toast
// "该被试暂未绑定账号". Until the first tap the tiles of `selectedUserId` (when above 0) are
// highlighted. Loads page 1 through `api` when made. While no subject is shown it says
// "加载中..." as a page loads, the failure with "重试" (which loads that page again) when it could
// not, and "暂无被试" only for an empty answer; a failed load keeps the subjects shown. UI thread.
class SubjectListWidget : public QWidget {
    Q_OBJECT
public:
    using OnSelected =
        std::function<void(const QString& userId, const QString& subjectId, const QString& name)>;
    static constexpr qint64 kPageSize = 18;

    SubjectListWidget(std::shared_ptr<models::SubjectApi> api, OnSelected onSelected,
                      qint64 selectedUserId, QWidget* parent = nullptr);

    const std::optional<framework::PageResult<models::UserSubject>>& page() const { return _page; }
    framework::Paginator* paginator() const { return _paginator; }
    // The tiles of the shown page, in order.
    QList<QWidget*> tiles() const;
    bool isHighlighted(int index) const;
    void tap(int index);

private:
    void refreshSubjectPage(qint64 page);
    void rebuild();
    QWidget* buildChild(int index);

    OnSelected _onSelected;
    qint64 _selectedUserId;
    std::shared_ptr<models::SubjectApi> _api;
    std::optional<framework::PageResult<models::UserSubject>> _page;
    std::optional<int> _tapped;  // index on the shown page; forgotten when a page loads
    bool _hasTapped = false;
    QStackedWidget* _body;
    framework::ListPlaceholder* _placeholder;
    QWidget* _cards;
    framework::MasonryGrid* _grid;
    framework::Paginator* _paginator;
};

}  // namespace client
