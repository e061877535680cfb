// Helpers of the time sheet tests: layers written from a short text
// ("5,h,h,7": h a hold, e an empty cell, "12a" a lettered cel), a recording
// image host, a recording clipboard sink, and a cut folder whose paint
// images have chosen labels.
#pragma once

#include "time_sheet/time_sheet_data.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace Kestrova::Test {

inline TimeSheetLayer::Column parseColumn(const std::string& text)
{
    TimeSheetLayer::Column column;
    for (const QString& part : QString::fromStdString(text).split(u',', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (t == u"h")
            column.push_back({-1, 0});
        else if (t == u"e")
            column.push_back({0, 0});
        else if (t.back().isLetter())
            column.push_back({t.chopped(1).toInt(), char(t.back().unicode())});
        else
            column.push_back({t.toInt(), 0});
    }
    return column;
}

inline std::string columnText(const TimeSheetLayer::Column& column)
{
    std::string out;
    for (const TimeSheetCell& c : column) {
        if (!out.empty())
            out += ',';
        out += c.number < 0 ? std::string("h") : c.number == 0 ? std::string("e") : std::to_string(c.number);
        if (c.letter)
            out += c.letter;
    }
    return out;
}

// Records what the sheet asks of its document; images "open" unless their
// path contains "missing".
class RecordingImageHost : public TimeSheetImageHost {
public:
    std::vector<fos::wpath_class> shown{fos::wpath_class()};
    std::deque<fos::wpath_class> cache;
    SIMD::Size sheetSize{0, 0};
    int opens = 0;
    std::vector<fos::wpath_class> ShownImagePaths() const override { return shown; }
    void ShowImages(const std::vector<fos::wpath_class>& paths) override
    {
        shown = paths.empty() ? std::vector<fos::wpath_class>{fos::wpath_class()} : paths;
    }
    void SetSheetSize(const SIMD::Size& size) override { sheetSize = size; }
    std::size_t CachedCount() const override { return cache.size(); }
    fos::wpath_class CachedPath(std::size_t index) const override { return cache[index]; }
    void MoveCachedToBack(std::size_t index) override
    {
        const fos::wpath_class p = cache[index];
        cache.erase(cache.begin() + std::ptrdiff_t(index));
        cache.push_back(p);
    }
    bool OpenCached(const fos::wpath_class& path) override
    {
        ++opens;
        if (path.toQString().contains(QStringLiteral("missing")))
            return false;
        cache.push_back(path);
        return true;
    }
    void DropOldestCached() override { cache.pop_front(); }
    bool GetOpenImageSize(const fos::wpath_class&, SIMD::Size&) const override { return false; }
};

class RecordingClipboard : public TimeSheetClipboardSink {
public:
    RecordingClipboard() : previous_(TimeSheetData::SetClipboardSink(this)) {}
    ~RecordingClipboard() override { TimeSheetData::SetClipboardSink(previous_); }
    QStringList texts;
    int clears = 0;
    void SetClipboardText(const QString& text) override { texts.push_back(text); }
    void ClearClipboard() override { ++clears; }

private:
    TimeSheetClipboardSink* previous_;
};

// Gives the sheet one layer per text (appended, no folder) and writes the
// texts through the clip at frame 0, as a paste would.
inline void fillLayers(TimeSheetData& sheet, const std::vector<std::string>& layers)
{
    const std::int32_t first = sheet.layerCount();
    TimeSheetClip clip;
    for (const std::string& text : layers) {
        sheet.InsertLayerAt(sheet.layerCount(), fos::wpath_class(), fos::wpath_class());
        clip.columns.push_back(parseColumn(text));
    }
    TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
    sheet.SetSelection(first, 0, first, 0);
    sheet.Paste();
    sheet.ClearSelection();
    TimeSheetData::clip().clear();
}

inline std::string layerText(const TimeSheetData& sheet, std::int32_t layer)
{
    return columnText(sheet.GetLayer(layer).cells());
}

} // namespace Kestrova::Test
