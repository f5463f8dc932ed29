#include "velmora/widgets/citation/citation_preview_sheet.h"

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

// Copies the whole path, not what is shown of it, when clicked.
class PathLabel final : public framework::ElidedLabel {
public:
    PathLabel(const QString& path, QWidget* parent) : ElidedLabel(path, 1, parent) {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setStyleSheet(QStringLiteral("color: #1976D2;"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        QGuiApplication::clipboard()->setText(fullText());
    }
};

}  // namespace

QString CitationPreviewSheet::fileLine(const CitationRef& citation) {
    QString line = citation.fileName();
    if (citation.lineRange) line += QStringLiteral(" · ") + citation.lineRange->displayText();
    return line;
}

CitationPreviewSheet::CitationPreviewSheet(CitationRef citation, QWidget* parent)
    : QWidget(parent), _citation(std::move(citation)) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 4, 20, 16);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("attach_file"), scheme.primary, 22,
                                             devicePixelRatioF()));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = plainTextLabel(QStringLiteral("数据来源 [%1]").arg(_citation.index), this);
    QFont titleFont = _title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    _title->setFont(titleFont);
    _file = plainTextLabel(fileLine(_citation), this);
    _file->setStyleSheet(
        QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    _path = new PathLabel(_citation.sourcePath, this);
    texts->addWidget(_title);
    texts->addWidget(_file);
    texts->addWidget(_path);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1;").arg(scheme.outlineVariant.name(QColor::HexArgb)));
    layout->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(8);
    QLabel* caption = plainTextLabel(QStringLiteral("AI 摘录："), body);
    caption->setStyleSheet(
        QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    bodyLayout->addWidget(caption);
    _excerpt = plainTextLabel(_citation.excerpt, body);
    _excerpt->setWordWrap(true);
    _excerpt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _excerpt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    _excerpt->setMinimumHeight(32);
    _excerpt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _excerpt->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 10px;")
                                .arg(scheme.surfaceContainerHigh.name(QColor::HexArgb)));
    bodyLayout->addWidget(_excerpt);
    bodyLayout->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

}  // namespace velmora
