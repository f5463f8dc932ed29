#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "velmora/widgets/parts/attachment_view_model.h"

class QWidget;

namespace velmora {

struct MessagePart;

class FilePreviewOpener;

// What a part's view is built with: the folders its files may be read from and where a tapped
// local file opens (null: the read-only pages).
struct PartBuildContext {
    AttachmentRoots roots;
    FilePreviewOpener* previewOpener = nullptr;
};

// A part's view; null for the part types that have none.
using PartWidgetBuilder =
    std::function<QWidget*(const PartBuildContext& context, const MessagePart& part)>;

// The process-wide table from a part type to the builder of its view, compared exactly. The
// eleven built-in types are registered by initialize() on a lookup that finds the table empty;
// only "skill" and "file" have views. The table is never cleared. UI thread only.
class PartWidgetRegistry {
public:
    PartWidgetRegistry() = delete;

    // Registers the built-ins when the table is empty, then logs their number.
    static void initialize();
    static void registerBuilder(const QString& type, PartWidgetBuilder builder);
    // The builder under exactly `type`, or an empty function; does not initialise.
    static PartWidgetBuilder getBuilder(const QString& type);

    // The lookup protocol: initialise when empty, then the part's builder, else (no builder or
    // no view) the fallback card.
    static QWidget* build(const PartBuildContext& context, const MessagePart& part);
    // "Unknown Part Type: " and the type, with "Metadata: " and its text form when it has any.
    static QWidget* _buildUnknownPart(const MessagePart& part);

    static QHash<QString, PartWidgetBuilder>& _builders();
};

}  // namespace velmora
