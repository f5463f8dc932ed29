#pragma once

#include <QAbstractListModel>
#include <QList>

#include "models/user/import_user.h"

namespace widgets {

// The results of an account import for a VirtualListView: rows are only appended, so the list
// grows by one row per result and is never rebuilt. KindRole 0; DisplayRole the title (phone
// and nickname), Qt::ToolTipRole the message.
class ImportResultsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void append(const models::ImportUserResult& result);
    void clear();
    const QList<models::ImportUserResult>& results() const { return _results; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<models::ImportUserResult> _results;
};

}  // namespace widgets
