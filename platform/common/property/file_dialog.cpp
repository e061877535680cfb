/*
 * Sets up a file dialog's settings and splits their filter and extension texts on each call, so
 * the results follow the current values.
 */
#include "common/property/file_dialog.h"

namespace Kestrova::Property {

FileDialogSection::FileDialogSection(QString name, QString filterText, QString extensionList, QString recentSection,
                                     QString recentEntryFormat, int recentDisplayLength)
    : Section(std::move(name)), filter(this, QStringLiteral("filter"), std::move(filterText)),
      extensions(this, QStringLiteral("extensions"), std::move(extensionList)),
      recentSection_(std::move(recentSection)), recentEntryFormat_(std::move(recentEntryFormat)),
      recentDisplayLength_(recentDisplayLength)
{
}

QStringList FileDialogSection::filters() const { return filter.get().split(QStringLiteral(";;"), Qt::SkipEmptyParts); }

QString FileDialogSection::defaultExtension() const
{
    // Empty pieces are skipped and the first one left is trimmed: "; tif ;png" gives "tif".
    const QStringList list = extensions.get().split(u';', Qt::SkipEmptyParts);
    return list.isEmpty() ? QString() : list.front().trimmed();
}

} // namespace Kestrova::Property
