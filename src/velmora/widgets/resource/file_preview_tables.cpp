#include "velmora/widgets/resource/file_preview_tables.h"

#include <QHash>

#include "velmora/widgets/resource/models/open_file_tab.h"

namespace velmora {

std::optional<QString> highlightLanguage(const std::optional<QString>& extension) {
    static const QHash<QString, QString> languages = {{"html", "xml"},
                                                      {"htm", "xml"},
                                                      {"dart", "dart"},
                                                      {"js", "javascript"},
                                                      {"javascript", "javascript"},
                                                      {"ts", "typescript"},
                                                      {"typescript", "typescript"},
                                                      {"py", "python"},
                                                      {"python", "python"},
                                                      {"yaml", "yaml"},
                                                      {"yml", "yaml"},
                                                      {"json", "json"},
                                                      {"css", "css"},
                                                      {"scss", "css"}};
    const auto found = languages.constFind(extension.value_or(QString()).toLower());
    if (found == languages.constEnd()) return std::nullopt;
    return *found;
}

QString headerIconKey(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
}

QString fileIconName(const std::optional<QString>& key, FileIconPlace place) {
    static const QHash<QString, QString> icons = {
        {"dart", "code"},        {"js", "code"},           {"ts", "code"},
        {"py", "code"},          {"java", "code"},         {"cpp", "code"},
        {"c", "code"},           {"go", "code"},           {"rs", "code"},
        {"html", "language"},    {"htm", "language"},      {"css", "palette"},
        {"scss", "palette"},     {"md", "description"},    {"json", "data_object"},
        {"yaml", "data_object"}, {"yml", "data_object"},   {"xml", "data_object"},
        {"png", "image"},        {"jpg", "image"},         {"jpeg", "image"},
        {"gif", "image"},        {"pdf", "picture_as_pdf"}};
    static const QString generic = QStringLiteral("insert_drive_file");
    if (!key) return generic;
    const QString lower = key->toLower();
    if (lower == u"csv") {
        return place == FileIconPlace::header ? QStringLiteral("table_chart") : generic;
    }
    return icons.value(lower, generic);
}

QString fileTypeLabel(WorkspaceFileType type) {
    switch (type) {
        case WorkspaceFileType::data:
            return QStringLiteral("数据文件");
        case WorkspaceFileType::report:
            return QStringLiteral("报告文件");
        case WorkspaceFileType::code:
            return QStringLiteral("代码文件");
        case WorkspaceFileType::image:
            return QStringLiteral("图片文件");
        case WorkspaceFileType::document:
            return QStringLiteral("文档文件");
        case WorkspaceFileType::spreadsheet:
            return QStringLiteral("表格文件");
        case WorkspaceFileType::chart:
            return QStringLiteral("图表文件");
        case WorkspaceFileType::config:
            return QStringLiteral("配置文件");
        case WorkspaceFileType::log:
            return QStringLiteral("日志文件");
        case WorkspaceFileType::other:
            break;
    }
    return QStringLiteral("其他文件");
}

QStringList fileInfoParts(const OpenFileTab& tab) {
    static const QString preview = QStringLiteral("预览模式");
    static const QString edit = QStringLiteral("编辑模式");
    QStringList parts;
    if (tab.extension() == u"md") parts << (tab.mdViewMode == MdViewMode::preview ? preview : edit);
    if (tab.isHtmlFile()) parts << (tab.htmlViewMode == HtmlViewMode::preview ? preview : edit);
    parts << fileTypeLabel(tab.file.type);
    if (const auto size = tab.file.sizeDisplay()) parts << *size;
    return parts;
}

}  // namespace velmora
