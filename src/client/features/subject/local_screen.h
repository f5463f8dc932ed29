#pragma once

#include <QList>
#include <memory>

#include "client/features/subject/local_rows_screen.h"
#include "framework/data/sqlite/local_res.h"

namespace framework {
class LocalResProvider;
}
namespace models {
class SubjectApi;
}

namespace client {

// The subject recordings and pictures kept on this machine, newest first, as cards at most
// 420 wide. A card of status 1 offers "未上传", which asks "重新上传？" and uploads the file:
// the row takes the status of the answer; a failure asks "重新上传" again. A pull at the
// top reads the rows again. `uploadFinished` says whether an upload was answered. UI thread.
class LocalScreen : public LocalRowsScreen {
    Q_OBJECT
public:
    LocalScreen(bool showAppBar, std::shared_ptr<framework::LocalResProvider> provider,
                std::shared_ptr<models::SubjectApi> subjectApi, QWidget* parent = nullptr);

    const QList<framework::LocalRes>& localResList() const { return _rows; }

    void refreshList() override;
    void showPopup(const framework::LocalRes& row);
    void reUpload(const framework::LocalRes& row);

private:
    void upload(framework::LocalRes row, bool audio);

    std::shared_ptr<framework::LocalResProvider> _provider;
    std::shared_ptr<models::SubjectApi> _api;
    QList<framework::LocalRes> _rows;
};

}  // namespace client
