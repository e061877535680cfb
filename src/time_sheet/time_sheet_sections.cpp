#include "time_sheet/time_sheet_sections.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace Kestrova::Property {

namespace {

const QString cellsKey = QStringLiteral("cells");

} // namespace

TsDataSection::TsDataSection() : Section(QStringLiteral("TimeSheet")) {}

TsLayerSection::TsLayerSection(std::int32_t index) : Section(QStringLiteral("Layer") + QString::number(index)) {}

void TsLayerSection::insertCell(const std::int32_t& frame, const std::int32_t& number, const char& letter)
{
    // Cells come in frame order (the sheet walks its frames); any other
    // order still keeps the list sorted.
    if (cells_.empty() || cells_.back().frame < frame) {
        cells_.push_back({frame, number, letter});
        return;
    }
    const auto at = std::lower_bound(cells_.begin(), cells_.end(), frame,
                                     [](const Cell& c, std::int32_t f) { return c.frame < f; });
    if (at != cells_.end() && at->frame == frame)
        *at = {frame, number, letter};
    else
        cells_.insert(at, {frame, number, letter});
}

void TsLayerSection::saveItems(const IO& io, SettingsStoreINI& store) const
{
    Section::saveItems(io, store);
    std::string text;
    text.reserve(cells_.size() * 10);
    char digits[16];
    for (const Cell& cell : cells_) {
        if (!text.empty())
            text += ' ';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, cell.frame).ptr);
        text += '=';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, cell.number).ptr);
        if (cell.letter >= 'a' && cell.letter <= 'z')
            text += cell.letter;
    }
    io.write(store, cellsKey, QString::fromLatin1(text.data(), qsizetype(text.size())));
}

// Entries that are not "frame=number[letter]" with a frame of 0 to 32688, a
// number of 0 to 999 and a letter 'a' to 'z' are skipped; a frame given
// twice keeps its last entry. A key in another form is marked unreadable:
// an entry with a character no entry of this form has (a comma, a
// bracket), or entries of which not one could be read.
void TsLayerSection::loadItems(const IO& io, const SettingsStoreINI& store)
{
    Section::loadItems(io, store);
    cells_.clear();
    cellsUnreadable_ = false;
    bool anyEntry = false, foreign = false;
    QString text;
    io.read(store, cellsKey, text, QString());
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        while (p < end && *p == ' ')
            ++p;
        const char* entryEnd = static_cast<const char*>(std::memchr(p, ' ', std::size_t(end - p)));
        if (!entryEnd)
            entryEnd = end;
        anyEntry = anyEntry || p < entryEnd;
        if (std::any_of(p, entryEnd, [](char c) {
                return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '=' || c == '-');
            }))
            foreign = true;
        std::int32_t frame = -1, number = -1;
        const auto [afterFrame, frameError] = std::from_chars(p, entryEnd, frame);
        if (frameError == std::errc() && afterFrame < entryEnd && *afterFrame == '=') {
            const auto [afterNumber, numberError] = std::from_chars(afterFrame + 1, entryEnd, number);
            char letter = 0;
            const char* rest = afterNumber;
            if (rest < entryEnd && *rest >= 'a' && *rest <= 'z')
                letter = *rest++;
            if (numberError == std::errc() && rest == entryEnd && frame >= 0 && frame < kTimeSheetFrameCount &&
                number >= 0 && number <= 999)
                insertCell(frame, number, letter);
        }
        p = entryEnd;
    }
    cellsUnreadable_ = foreign || (anyEntry && cells_.empty());
}

} // namespace Kestrova::Property
