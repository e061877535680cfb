#include "time_sheet/time_sheet_sections.h"

namespace Kestrova::Property {

namespace {

const QString cellsKey = QStringLiteral("cells");

} // namespace

TsDataSection::TsDataSection() : Section(QStringLiteral("TimeSheet")) {}

TsLayerSection::TsLayerSection(std::int32_t index) : Section(QStringLiteral("Layer") + QString::number(index)) {}

void TsLayerSection::insertCell(const std::int32_t& frame, const std::int32_t& number, const char& letter)
{
    cells_[frame] = {number, letter};
}

void TsLayerSection::saveItems(const IO& io, SettingsStoreINI& store) const
{
    Section::saveItems(io, store);
    QString text;
    text.reserve(qsizetype(cells_.size()) * 10);
    for (const auto& [frame, cell] : cells_) {
        if (!text.isEmpty())
            text += u' ';
        text += QString::number(frame) + u'=' + QString::number(cell.first);
        if (cell.second >= 'a' && cell.second <= 'z')
            text += QLatin1Char(cell.second);
    }
    io.write(store, cellsKey, text);
}

// Entries that are not "frame=number[letter]" with a frame of 0 or more, a
// number of 0 to 999 and a letter 'a' to 'z' are skipped.
void TsLayerSection::loadItems(const IO& io, const SettingsStoreINI& store)
{
    Section::loadItems(io, store);
    cells_.clear();
    QString text;
    io.read(store, cellsKey, text, QString());
    const QStringView view(text);
    for (const QStringView entry : view.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0)
            continue;
        bool ok = false;
        const int frame = entry.left(eq).toInt(&ok);
        if (!ok || frame < 0 || frame >= kTimeSheetFrameCount)
            continue;
        QStringView value = entry.mid(eq + 1);
        char letter = 0;
        if (!value.isEmpty() && value.back() >= u'a' && value.back() <= u'z') {
            letter = char(value.back().unicode());
            value.chop(1);
        }
        const int number = value.toInt(&ok);
        if (!ok || number < 0 || number > 999)
            continue;
        cells_[frame] = {number, letter};
    }
}

} // namespace Kestrova::Property
