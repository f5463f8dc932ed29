#include "velmora/widgets/resource/models/open_file_tab.h"

namespace velmora {

QString mdViewModeText(MdViewMode mode) {
    return mode == MdViewMode::edit ? QStringLiteral("MdViewMode.edit")
                                    : QStringLiteral("MdViewMode.preview");
}

QString htmlViewModeText(HtmlViewMode mode) {
    return mode == HtmlViewMode::code ? QStringLiteral("HtmlViewMode.code")
                                      : QStringLiteral("HtmlViewMode.preview");
}

OpenFileTab::OpenFileTab(WorkspaceFile file, QDateTime lastAccessedAt)
    : file(std::move(file)), lastAccessedAt(std::move(lastAccessedAt)) {}

bool OpenFileTab::isHtmlFile() const {
    const auto ext = extension();
    return ext && (*ext == u"html" || *ext == u"htm");
}

OpenFileTab OpenFileTab::copyWith(const Changes& changes) const {
    OpenFileTab copy = *this;
    if (changes.content) copy.content = changes.content;
    if (changes.clearContent) copy.content.reset();
    if (changes.isLoading) copy.isLoading = *changes.isLoading;
    if (changes.errorMessage) copy.errorMessage = changes.errorMessage;
    if (changes.clearError) copy.errorMessage.reset();
    if (changes.htmlViewMode) copy.htmlViewMode = *changes.htmlViewMode;
    if (changes.hasEdited) copy.hasEdited = *changes.hasEdited;
    if (changes.mdViewMode) copy.mdViewMode = *changes.mdViewMode;
    return copy;
}

}  // namespace velmora
