// The settings of one kind of file dialog (a declarative section): the last
// folder, the filter text and its chosen index, the extensions, the decoder
// vendor, the last path, and where the kind's recent-file list is kept (its
// section name, entry format and display length).
#pragma once

#include "common/property/section.h"

namespace Kestrova::Property {

class FileDialogSection : public Section {
public:
    // name: the section; filter: "text (*.png *.tif);;all (*)" as Qt writes
    // filters; extensions: ";"-separated, the first the default.
    FileDialogSection(QString name, QString filter, QString extensions, QString recentSection = QString(),
                      QString recentEntryFormat = QStringLiteral("File%d"), int recentDisplayLength = 40);

    DataT<fos::wpath_class> folder{this, QStringLiteral("folder"), fos::wpath_class()};
    DataT<QString> filter;
    DataMinMaxT<std::int32_t> filterIndex{this, QStringLiteral("filterIndex"), 0, 0, 63};
    DataT<QString> extensions;
    DataT<QString> decoderVendor{this, QStringLiteral("decoderVendor"), QString()};
    DataT<fos::wpath_class> path{this, QStringLiteral("path"), fos::wpath_class()};

    QString recentSection() const { return recentSection_; }
    QString recentEntryFormat() const { return recentEntryFormat_; }
    int recentDisplayLength() const { return recentDisplayLength_; }
    // The number of entries of the kind's list, set when the list is made.
    int recentEntryCount() const { return recentEntryCount_; }
    void setRecentEntryCount(int count) { recentEntryCount_ = count; }

    // The filters one by one, and the default extension ("" when none).
    QStringList filters() const;
    QString defaultExtension() const;

private:
    QString recentSection_;
    QString recentEntryFormat_;
    int recentDisplayLength_;
    int recentEntryCount_ = 0;
};

} // namespace Kestrova::Property
