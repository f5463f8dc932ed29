#include "velmora/stores/attachment_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <memory>

#include "framework/core/errors.h"
#include "velmora/core/utils/pdf_text.h"
#include "velmora/core/worker_thread.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

using framework::Json;

namespace {

const QSet<QString>& imageExtensions() {
    static const QSet<QString> set{".jpg",  ".jpeg", ".png",  ".gif", ".bmp",
                                   ".webp", ".svg",  ".heic", ".heif"};
    return set;
}

const QSet<QString>& textExtensions() {
    static const QSet<QString> set{".txt", ".md",  ".markdown", ".csv",  ".json", ".yaml",
                                   ".yml", ".xml", ".log",      ".ini",  ".toml", ".html",
                                   ".htm", ".rtf", ".docx",     ".xlsx", ".pptx", ".pdf"};
    return set;
}

const QSet<QString>& textMimeTypes() {
    static const QSet<QString> set{
        "application/json",
        "application/xml",
        "application/yaml",
        "application/x-yaml",
        "application/csv",
        "application/rtf",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/pdf"};
    return set;
}

const QSet<QString>& officeExtensions() {
    static const QSet<QString> set{".docx", ".xlsx", ".pptx"};
    return set;
}

bool unsupportedDocument(const QString& mime, const QString& extension) {
    static const QSet<QString> extensions{".doc", ".xls", ".ppt"};
    static const QSet<QString> mimes{"application/msword", "application/vnd.ms-excel",
                                     "application/vnd.ms-powerpoint"};
    return extensions.contains(extension) || mimes.contains(mime);
}

QString extensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString entryText(const Json& entry, const char* key, const QString& fallback) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return fallback;
    const QString text = it->get<QString>();
    return text.isEmpty() ? fallback : text;
}

// What the worker read: the bytes, or why they could not be read.
struct FileBytes {
    QByteArray bytes;
    std::optional<QString> error;
};

struct ReadFileWork {
    QString path;
    FileBytes operator()() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
        return {file.readAll(), std::nullopt};
    }
};

struct ReadPdfWork {
    QString path;
    std::optional<QString> operator()() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("Failed to extract PDF attachment text: ") + file.errorString();
            return std::nullopt;
        }
        return AttachmentReader::extractPdfText(file.readAll());
    }
};

QString cacheKey(const QFileInfo& info) {
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
           QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

}  // namespace

QString AttachmentReader::imageMimeType(const QString& mimeType, const QString& extension) {
    if (mimeType.startsWith(QStringLiteral("image/"))) return mimeType;
    static const QHash<QString, QString> byExtension{
        {".jpg", "image/jpeg"},    {".jpeg", "image/jpeg"}, {".png", "image/png"},
        {".gif", "image/gif"},     {".webp", "image/webp"}, {".bmp", "image/bmp"},
        {".svg", "image/svg+xml"}, {".heic", "image/heic"}, {".heif", "image/heif"}};
    return byExtension.value(extension, QStringLiteral("image/jpeg"));
}

std::optional<QString> AttachmentReader::extractPdfText(const QByteArray& bytes) {
    const std::optional<QStringList> pageLines = pdfTextLines(bytes);
    if (!pageLines) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to extract PDF attachment text: not a readable PDF");
        return std::nullopt;
    }
    QStringList lines;
    for (const QString& line : *pageLines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines.append(trimmed);
    }
    static const QRegularExpression spaceBeforeBreak(QStringLiteral("\\s+\\n"));
    const QString joined =
        lines.join(QLatin1Char('\n')).replace(spaceBeforeBreak, QStringLiteral("\n")).trimmed();
    if (joined.isEmpty()) return std::nullopt;
    return joined;
}

QString AttachmentReader::stripRtf(const QString& text) {
    static const QRegularExpression groups(QStringLiteral("\\{\\\\[^{}]+;?"));
    static const QRegularExpression controls(QStringLiteral("\\\\[a-zA-Z]+\\d* ?"));
    static const QRegularExpression braces(QStringLiteral("[{}]"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString result = text;
    result.remove(groups);
    result.remove(controls);
    result.remove(braces);
    result.replace(spaces, QStringLiteral(" "));
    return result.trimmed();
}

QString AttachmentReader::normalizeText(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    static const QRegularExpression breaks(QStringLiteral("\\n{3,}"));
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(blanks, QStringLiteral(" "));
    result.replace(breaks, QStringLiteral("\n\n"));
    return result.trimmed();
}

QString AttachmentReader::summarize(const QString& normalized) {
    QStringList lines;
    for (const QString& line : normalized.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines.append(trimmed);
    }
    QStringList structure;
    QStringList key;
    for (const QString& line : lines) {
        if (structure.size() < 12 &&
            (line.startsWith(QLatin1Char('#')) || line.startsWith(QStringLiteral("===")) ||
             line.startsWith(QStringLiteral("## Sheet:")) ||
             line.startsWith(QStringLiteral("## Slide"))))
            structure.append(line);
        if (key.size() < 5 && line.size() >= 24 && !line.startsWith(QStringLiteral("```")))
            key.append(line);
    }
    QStringList out{QStringLiteral("- 文档共 %1 个字符，%2 个非空行。")
                        .arg(normalized.size())
                        .arg(lines.size())};
    if (!structure.isEmpty())
        out.append(QStringLiteral("- 结构线索：") + structure.join(QStringLiteral(" / ")));
    if (!key.isEmpty()) {
        out.append(QStringLiteral("- 重点摘录："));
        for (const QString& line : key)
            out.append(QStringLiteral("  - ") +
                       (line.size() > 220 ? line.left(220) + QStringLiteral("...") : line));
    }
    if (normalized.size() > 14000)
        out.append(QStringLiteral("- 正文较长，下面摘录首段、中段和末段；完整内容未全部注入。"));
    return out.join(QLatin1Char('\n')).trimmed();
}

QString AttachmentReader::excerpt(const QString& normalized) {
    const qsizetype length = normalized.size();
    if (length <= 14000) return normalized;
    return normalized.left(7000) +
           QStringLiteral("\n\n...（中间内容已省略，以下为中段摘录）...\n") +
           normalized.mid((length - 3500) / 2, 3500) +
           QStringLiteral("\n\n...（中间内容已省略，以下为末段摘录）...\n") +
           normalized.right(3500);
}

QCoro::Task<QString> AttachmentReader::documentBlock(QString name, QString mime, QString path,
                                                     QString extension) {
    std::optional<QString> text;
    std::exception_ptr failure;
    try {
        if (officeExtensions().contains(extension)) {
            auto extract = _office.extractForAI(path);
            text = co_await extract;
        } else if (extension == QStringLiteral(".pdf")) {
            auto read = runOnWorker(ReadPdfWork{path});
            text = co_await read;
        } else {
            auto read = runOnWorker(ReadFileWork{path});
            const FileBytes file = co_await read;
            if (file.error) {
                qCWarning(lcVelmoraStore).noquote()
                    << QStringLiteral("Failed to read text attachment: ") + *file.error;
            } else {
                const QString decoded = QString::fromUtf8(file.bytes);
                text = extension == QStringLiteral(".rtf") ? stripRtf(decoded) : decoded;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const QString header = QStringLiteral("【附件：") + name + QStringLiteral("】");
    if (failure) {
        const QString error = framework::errorText(failure);
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to read document attachment: ") + error;
        co_return header + QStringLiteral("文件读取失败：") + error + QStringLiteral("\n类型：") +
            mime + QStringLiteral("\n路径：") + path;
    }
    if (!text || text->trimmed().isEmpty()) {
        co_return header +
            QStringLiteral(
                "文件可访问，但未能抽取出文本内容。若这是扫描版 PDF、图片型文档或旧版二进制 Office "
                "文件，请改用可复制文本的版本。\n类型：") +
            mime + QStringLiteral("\n路径：") + path;
    }
    const QString normalized = normalizeText(*text);
    co_return QStringList{header,
                          QStringLiteral("类型：") + mime,
                          QStringLiteral("路径：") + path,
                          QStringLiteral("字符数：%1").arg(normalized.size()),
                          QString(),
                          QStringLiteral("【智能摘要】"),
                          summarize(normalized),
                          QString(),
                          QStringLiteral("【正文摘录】"),
                          excerpt(normalized)}
        .join(QLatin1Char('\n'));
}

QCoro::Task<ContentPart> AttachmentReader::prepare(Json entry) {
    const QString name = entryText(entry, "name", QStringLiteral("附件"));
    const QString mime = entryText(entry, "mimeType", QStringLiteral("application/octet-stream"));
    const QString status = entryText(entry, "status", QStringLiteral("available"));
    QString path;
    for (const char* key : {"localPath", "sourcePath", "thumbnailPath"}) {
        path = entryText(entry, key, QString());
        if (!path.isEmpty()) break;
    }
    const QString header = QStringLiteral("【附件：") + name + QStringLiteral("】");
    if (path.isEmpty()) {
        co_return TextContent{header +
                              QStringLiteral("路径缺失，无法读取内容。这通常表示附件索引已损坏，或"
                                             "历史消息里只保留了元数据。\n状态：") +
                              status};
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        const QString source = entryText(entry, "sourcePath", QString()).trimmed();
        const QString sourceLine = source.isEmpty() ? QStringLiteral("索引路径：") + path
                                                    : QStringLiteral("源路径：") + source;
        const QString reason =
            status == QStringLiteral("missing_source") ? QStringLiteral("源文件未找到")
            : status == QStringLiteral("expired") ? QStringLiteral("附件已过期或被清理")
                                                  : QStringLiteral("本地文件不存在");
        co_return TextContent{header + reason + QStringLiteral("，无法读取内容。\n") + sourceLine +
                              QStringLiteral("\n状态：") + status};
    }
    const QString key = cacheKey(info);
    if (const auto cached = _cache.constFind(key); cached != _cache.cend()) {
        ContentPart copy = *cached;
        co_return copy;
    }
    const QString extension = extensionOf(path);
    ContentPart part;
    if (mime.startsWith(QStringLiteral("image/")) || imageExtensions().contains(extension)) {
        auto read = runOnWorker(ReadFileWork{path});
        const FileBytes file = co_await read;
        if (file.error)
            throw framework::IoError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") +
                                     *file.error);
        const QString type = imageMimeType(mime, extension);
        part = ImageContent{QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                                QString::fromLatin1(file.bytes.toBase64()),
                            type};
    } else if (mime.startsWith(QStringLiteral("text/")) || textMimeTypes().contains(mime) ||
               textExtensions().contains(extension)) {
        auto block = documentBlock(name, mime, path, extension);
        QString text = co_await block;
        part = TextContent{text};
    } else if (unsupportedDocument(mime, extension)) {
        part =
            TextContent{header + QStringLiteral("已识别为文档类型（") + mime +
                        QStringLiteral("），但当前仅支持直接读取 "
                                       "txt/md/csv/json/yaml/xml/html/rtf、PDF（best-effort）以及 "
                                       "docx/xlsx/pptx。旧版 doc/xls/ppt 或复杂二进制文档请转存为 "
                                       "docx/xlsx/pptx 或 PDF 后重试。\n路径：") +
                        path};
    } else {
        part = TextContent{header + QStringLiteral("类型：") + mime + QStringLiteral("；路径：") +
                           path + QStringLiteral("。")};
    }
    _cache.insert(key, part);
    co_return part;
}

}  // namespace velmora
