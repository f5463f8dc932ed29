#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "models/nodes/category_item_data.h"
#include "models/report/user_report.h"
#include "widgets/visual/htp_simple_report.h"

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace framework {
class AppApi;
}

namespace widgets {

// What a host gives the drawing-report editor. `onEdited` is required: it saves an accepted edit
// and throws when the save fails. `onRegenerate` and `onNext` are optional.
struct HtpEditorInputs {
    qint64 reportId = -1;
    std::optional<models::HtpReport> report;
    std::optional<models::ReportExtend> extend;
    std::optional<QString> kvs;
    qint64 createTime = -1;
    // The file client the drawing's address comes from; without one the drawing is not shown.
    std::shared_ptr<framework::AppApi> appApi;
    std::function<QCoro::Task<>(HtpSimpleReport)> onEdited;
    std::function<void(QString)> onRegenerate;
    std::function<void()> onNext;
};

// Shows and edits a house-tree-person drawing report: the drawing, the basic information
// entries, the features, the preliminary and the final report. The features and the final report
// are edited in a dialog; an accepted edit is written into the report and handed to the host,
// and "已保存" shows only once the host's save succeeded (a failed save keeps the edited text and
// logs "保存信息发生错误 "). Narrower than 600 the window gets the one-column layout without edit
// buttons. The picture's address comes from the inputs' file client; it is decoded off the UI
// thread.
// UI thread only.
class HtpEditor : public QWidget {
    Q_OBJECT

public:
    enum class Section { feature, insight, report };

    explicit HtpEditor(HtpEditorInputs inputs, QWidget* parent = nullptr);
    ~HtpEditor() override;

    bool isMobile() const;
    QString featureText() const { return _featureText; }
    QString reportText() const { return _reportText; }
    const std::optional<models::HtpReport>& report() const { return _inputs.report; }
    const QList<models::CategoryItemData>& entries() const { return _entries; }
    QString pictureAddress() const { return _pictureAddress; }
    bool hasPicture() const { return !_picture.isNull(); }

    // Opens the edit dialog of the features or the final report.
    void showEditDialog(Section section);
    // Scrolls the report sections back to the top in 300 ms.
    void scrollToTop();

    // The lines the edit dialog's field shows at most: the largest of 5, the text's lines and
    // its length divided by 28.
    static int editLines(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    void rebuild();
    QWidget* buildDesktop();
    QWidget* buildMobile();
    QWidget* buildEntries(int width);
    QWidget* buildPicture();
    QWidget* buildSections(bool editable);
    QWidget* buildActions(bool withRegenerate);
    void placeMobileBar();
    void decodePicture(QByteArray bytes);
    void applyEdit(Section section, const QString& before, const QString& text);

    HtpEditorInputs _inputs;
    QList<models::CategoryItemData> _entries;
    QString _pictureAddress;
    QImage _picture;
    bool _pictureFailed = false;
    QString _featureText;
    QString _reportText;
    bool _started = false;
    std::optional<bool> _builtMobile;
    QWidget* _body = nullptr;
    QVBoxLayout* _layout = nullptr;
    QScrollArea* _sections = nullptr;
    QWidget* _mobileBar = nullptr;
    QToolButton* _toTop = nullptr;
    QWidget* _watchedWindow = nullptr;
    bool _sectionOpen[3] = {false, false, true};
    int _scrollValue = 0;
};

}  // namespace widgets
