#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_release_records.h"

class QLabel;
class QToolButton;

namespace framework {
class VirtualListView;
}

namespace velmora {

class AuditLogDelegate;

// The visible audit entries as list rows; an entry's expansion lives beside them, by entry.
class HarnessAuditLogModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(QList<models::HarnessAuditLog> entries);
    const models::HarnessAuditLog& entry(int row) const { return _entries[row]; }
    QString keyOf(int row) const;
    bool isExpanded(int row) const { return _expanded.value(keyOf(row)); }
    void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<models::HarnessAuditLog> _entries;
    QHash<QString, bool> _expanded;
    QHash<QString, quint64> _revisions;
};

// "审计日志": the first page of the audit log, narrowed by module and action chips in the
// client; an entry with snapshots opens to its before and after values. UI thread.
class HarnessAuditTab : public QWidget {
    Q_OBJECT
public:
    explicit HarnessAuditTab(QWidget* parent = nullptr);
    ~HarnessAuditTab() override;

    void setPage(const std::optional<models::HarnessPagedResponse<models::HarnessAuditLog>>& page);

    const std::optional<QString>& moduleFilter() const { return _module; }
    const std::optional<QString>& actionFilter() const { return _action; }
    HarnessAuditLogModel* model() const { return _model; }
    framework::VirtualListView* list() const { return _list; }

    // A snapshot value as one line: texts bare, objects "{k: v, …}", lists "[a, …]"; nesting
    // deeper than 64 levels is shown as "…".
    static QString valueText(const framework::Json& value);
    static bool hasSnapshots(const models::HarnessAuditLog& entry);

private:
    void redraw();

    std::optional<models::HarnessPagedResponse<models::HarnessAuditLog>> _page;
    std::optional<QString> _module;
    std::optional<QString> _action;
    QLabel* _count;
    QToolButton* _clear;
    QWidget* _chips;
    QLabel* _empty;
    HarnessAuditLogModel* _model;
    std::unique_ptr<AuditLogDelegate> _delegate;
    framework::VirtualListView* _list;
};

}  // namespace velmora
