#include "framework/widgets/input_type.h"

#include "framework/config/application.h"
#include "framework/utils/validators/validators.h"

namespace framework {

namespace {

struct InputKindCheck {
    int kind;
    bool (*accepts)(const QString&);
    const char* message;
};

constexpr InputKindCheck kInputKindChecks[] = {
    {2, isNumber, "请输入数字"},         {3, isEnglish, "请输入英文"},
    {4, isChinese, "请输入中文"},        {5, isEmail, "请输入正确的邮箱"},
    {6, isMobile, "请输入正确的手机号"}, {7, isPassword, "请输入正确的密码"},
    {8, isEnAndNum, "请输入英文/数字"},
};

struct MediaEnding {
    const char* ending;
    const char* mediaType;
};

// Compared in this order, so ".jpeg" is found before a shorter ending could match.
constexpr MediaEnding kMediaEndings[] = {
    {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},     {".png", "image/png"},
    {".gif", "image/gif"},       {".webp", "image/webp"},     {".bmp", "image/bmp"},
    {".tiff", "image/tiff"},     {".tif", "image/tiff"},      {".ico", "image/vnd.microsoft.icon"},
    {".svg", "image/svg+xml"},   {".mp4", "video/mp4"},       {".mkv", "video/x-matroska"},
    {".mov", "video/quicktime"}, {".avi", "video/x-msvideo"}, {".flv", "video/x-flv"},
    {".wmv", "video/x-ms-wmv"},  {".mp3", "audio/mp3"},       {".wav", "audio/wav"},
    {".ogg", "audio/ogg"},       {".flac", "audio/flac"},     {".aac", "audio/aac"},
};

}  // namespace

QString InputType::toMediaType(const QString& path) {
    const QString lower = path.toLower();
    if (!lower.isEmpty()) {
        for (const MediaEnding& entry : kMediaEndings) {
            if (lower.endsWith(QLatin1String(entry.ending)))
                return QString::fromLatin1(entry.mediaType);
        }
    }
    return QStringLiteral("unknown");
}

bool InputType::validate(const QString& text, int kind) {
    if (text.isEmpty()) {
        Application::toast(QStringLiteral("请输入内容"));
        return false;
    }
    for (const InputKindCheck& check : kInputKindChecks) {
        if (check.kind != kind) continue;
        if (check.accepts(text)) return true;
        Application::toast(QString::fromUtf8(check.message));
        return false;
    }
    return true;
}

}  // namespace framework
