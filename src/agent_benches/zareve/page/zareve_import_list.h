#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_host_binding.h"
#include "agent_benches/zareve/zareve_bench_records.h"

namespace agent_benches {

class ZareveBenchHost;

// "待审核", "已审核", "已拒绝", "失败", "已构建候选".
QString zareveImportStatusLabel(ZareveImportStatus status);
// "TXT · 待审核": the file type in capitals and the status label.
QString zareveImportRowSubtitle(const ZareveImportedDocumentSummary& summary);

// The page's remembered imports of the open library: the last listing (newest first, as the
// host returns it) and the selected import, which outlive the import dialog. A refresh that
// fails keeps no list and holds the error's text; a refresh overtaken by a newer one is
// dropped. UI thread.
class ZareveImportList : public QObject {
    Q_OBJECT
public:
    ZareveImportList(std::shared_ptr<ZareveBenchHost> host, ZareveBenchWorkspaceBinding binding,
                     QObject* parent = nullptr);

    const ZareveBenchWorkspaceBinding& binding() const { return _binding; }
    const std::shared_ptr<ZareveBenchHost>& host() const { return _host; }
    bool isLoading() const { return _loading; }
    // None while loading or after a failed listing.
    const std::optional<QList<ZareveImportedDocumentSummary>>& imports() const { return _imports; }
    const std::optional<QString>& error() const { return _error; }

    // The remembered import when it is listed, else the first of the list.
    std::optional<ZareveImportedDocumentSummary> shown() const;
    const std::optional<QString>& selectedId() const { return _selectedId; }
    void select(const QString& importId);

    // Lists the imports again through the host.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<ZareveBenchHost> _host;
    ZareveBenchWorkspaceBinding _binding;
    bool _loading = false;
    std::optional<QList<ZareveImportedDocumentSummary>> _imports;
    std::optional<QString> _error;
    std::optional<QString> _selectedId;
    quint64 _generation = 0;
};

}  // namespace agent_benches
