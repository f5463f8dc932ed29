#include "widgets/permission/import_results_model.h"

#include "framework/platform/virtual_list_view.h"

namespace widgets {

void ImportResultsModel::append(const models::ImportUserResult& result) {
    const int row = int(_results.size());
    beginInsertRows({}, row, row);
    _results.append(result);
    endInsertRows();
}

void ImportResultsModel::clear() {
    beginResetModel();
    _results.clear();
    endResetModel();
}

int ImportResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_results.size());
}

QVariant ImportResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _results.size()) return {};
    const models::ImportUserResult& r = _results[index.row()];
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return QString::number(r.index);
        case framework::VirtualListView::RevisionRole:
            return 0;
        case framework::VirtualListView::KindRole:
            return 0;
        case Qt::DisplayRole: {
            const QString phone = r.phone.value_or(QString());
            return r.nickName ? phone + u' ' + *r.nickName : phone;
        }
        case Qt::ToolTipRole:
            return r.message;
        default:
            return {};
    }
}

}  // namespace widgets
