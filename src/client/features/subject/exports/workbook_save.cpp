#include "client/features/subject/exports/workbook_save.h"

#include <QDateTime>
#include <QLoggingCategory>

#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcWorkbookSave, "client.workbook")

const QString kExportFailed = QStringLiteral("导出失败,请联系管理员~");

QString fileNamePart(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) continue;
        kept.append(c);
    }
    qsizetype dots = 0;
    while (dots < kept.size() && kept.at(dots) == u'.') ++dots;
    return kept.mid(dots);
}

QString dayText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

QString suggestedWorkbookName(const QString& name, const QString& number, const QString& kind,
                              qint64 start, qint64 end, qint64 nowMs) {
    return fileNamePart(name) + u'_' + fileNamePart(number) + u'_' + kind + u'_' + dayText(start) +
           u'-' + dayText(end) + u'_' + QString::number(nowMs) + QStringLiteral(".xlsx");
}

QCoro::Task<> saveWorkbook(QWidget* context, std::shared_ptr<framework::FilePicker> files,
                           QString name, QString number, QString kind,
                           std::optional<QByteArray> bytes, qint64 start, qint64 end) {
    framework::Application::emit(framework::EventType::showLoading, false);
    if (!bytes) {
        framework::Application::toast(kExportFailed);
        co_return;
    }
    const QString suggested = suggestedWorkbookName(name, number, kind, start, end,
                                                    framework::Clock::now().toMSecsSinceEpoch());
    const std::optional<QString> path = co_await files->pickSaveFile(
        context, QStringLiteral("请选择保存位置"), suggested, QStringLiteral("Excel (*.xlsx)"));
    if (!path) co_return;
    try {
        framework::writeFileAtomically(*path, *bytes);
    } catch (const std::exception& e) {
        qCWarning(lcWorkbookSave).noquote() << "Saving the workbook failed:" << e.what();
        framework::Application::toast(kExportFailed);
        co_return;
    }
    framework::Application::toast(QStringLiteral("文件保存成功,") + *path);
}

}  // namespace client
