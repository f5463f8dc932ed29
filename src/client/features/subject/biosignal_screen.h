#pragma once

#include <QColor>
#include <QList>
#include <memory>
#include <optional>

#include "client/features/subject/local_rows_screen.h"
#include "framework/data/sqlite/local_biosignal.h"
#include "models/report/user_report.h"

namespace framework {
class AuthStore;
class LocalBiosignalProvider;
}  // namespace framework

namespace client {

class BiosignalService;
class ProjectStore;

// What the recordings list uses.
struct BiosignalScreenServices {
    std::shared_ptr<BiosignalService> biosignal;
    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::shared_ptr<framework::AuthStore> authStore;
    std::shared_ptr<ProjectStore> projectStore;  // none: project 0
};

// The biosignal sessions recorded on this machine, newest first, as a grid of cards at most 420
// wide (a virtualised list whose rows hold width ÷ 430 cards, rounded up). A card uploads its
// session folder after "重新上传？" (status 4 once every file was taken; only sessions of the
// signed-in tenant), lists the folder's files, opens the session's report on the review page,
// and "导出" says "导出功能开发中...". The list is read again by refreshList(), after an upload
// and after a delete, and by a pull at the top. `uploadFinished` says whether a session upload
// was taken. UI thread.
class BiosignalScreen : public LocalRowsScreen {
    Q_OBJECT
public:
    BiosignalScreen(bool showAppBar, bool inCache, BiosignalScreenServices services,
                    QWidget* parent = nullptr);

    // 1 "未上传" … 5 "不合格", "未知" otherwise, and the tag colours.
    static QString statusLabel(std::optional<qint64> status);
    static QColor statusColor(std::optional<qint64> status);
    // The report that opens a recording on the review page.
    static models::UserReport reportOf(const framework::LocalBiosignal& row);
    // The cloud folder of a re-upload: the subject folder, "\" and the session stamp.
    static QString cloudFolderOf(const QString& path);

    const QList<framework::LocalBiosignal>& localResList() const { return _rows; }

    void refreshList() override;
    // The card actions.
    void showPopup(const framework::LocalBiosignal& row);
    void reUpload(const framework::LocalBiosignal& row);
    void showFiles(const framework::LocalBiosignal& row);
    void openReport(const framework::LocalBiosignal& row);
    void deleteRow(const framework::LocalBiosignal& row);

private:
    bool _inCache;
    BiosignalScreenServices _services;
    QList<framework::LocalBiosignal> _rows;
};

}  // namespace client
