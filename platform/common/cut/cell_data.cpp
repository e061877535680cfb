/*
 * Keeps the list of a cut's drawings for batch work. setDir binds the cut and empties the list,
 * addAll or add fill it through insert, removeByTime drops what is already built, and copy deals
 * the rest out to workers. The paths are derived from names through CutPath, so an entry may name
 * images that do not exist.
 */
#include "common/cut/cell_data.h"

#include <algorithm>
#include <set>

namespace Kestrova {

using fos::wpath_class;

bool CellData::setDir(const wpath_class& cutDir)
{
    cells_.clear();
    return cut_.setDir(cutDir);
}

void CellData::insert(const wpath_class& sub, const wpath_class& stem)
{
    // The line path is the drawing's key: adding its line, paint and cel image in turn leaves one
    // entry, because all three map to the same line path.
    Cell c;
    c.folder = sub;
    c.linePath = cut_.linePath(sub, stem);
    c.paintPath = cut_.paintPath(sub, stem);
    c.cellPath = cut_.cellPath(sub, stem);
    c.name = CutPath::toTitle(c.linePath);
    const auto same = [&](const Cell& o) { return o.linePath == c.linePath; };
    if (std::none_of(cells_.begin(), cells_.end(), same))
        cells_.push_back(std::move(c));
}

bool CellData::addAll()
{
    if (!cut_.isValid())
        return false;
    CutPath::NameSet subs;
    cut_.enumLineSubDir(subs);
    cut_.enumPaintSubDir(subs);
    const std::size_t before = cells_.size();
    for (const wpath_class& s : subs) {
        CutPath::NameSet names;
        cut_.enumLineName(names, s);
        cut_.enumPaintName(names, s);
        std::set<wpath_class> stems;
        for (const wpath_class& n : names)
            stems.insert(n.stem());
        // CutPath replaces the extension of the name it gets, so one is appended first. A bare
        // stem "a.001" would lose ".001" and become a.png.
        for (const wpath_class& stem : stems)
            insert(s, stem.toQString() + QStringLiteral(".png"));
    }
    return cells_.size() > before;
}

bool CellData::add(const wpath_class& image)
{
    if (!cut_.isLine(image) && !cut_.isPaint(image) && !cut_.isCell(image))
        return false;
    insert(image.parent_path().filename(), image.filename());
    return true;
}

bool CellData::isValid(int i) const
{
    if (i < 0 || i >= size())
        return false;
    const Cell& c = cells_[std::size_t(i)];
    return fos::is_regular(c.linePath) || fos::is_regular(c.paintPath);
}

void CellData::removeByTime(const std::map<wpath_class, wpath_class>& targets)
{
    const auto upToDate = [&](const Cell& c) {
        // A missing cel, or one whose time reads as 0, keeps its drawing in the list. With a cel
        // time of 100, a paint time of 100 keeps it as well.
        const std::int64_t cel = fos::last_write_time(c.cellPath);
        if (cel == 0 || !fos::is_regular(c.cellPath))
            return false;
        for (const wpath_class& source : {c.linePath, c.paintPath})
            if (fos::is_regular(source) && fos::last_write_time(source) >= cel)
                return false;
        wpath_class settings;
        if (const auto it = targets.find(c.folder); it != targets.end()) {
            settings = it->second;
        } else {
            // Folder A.R1 falls back to Build.R1.ini and folder A to Build.ini. An absent settings
            // file does not make the cel out of date.
            const fos::wpath_string take = CutPath::takeExtension(c.folder);
            settings = cut_.dir() / wpath_class(QStringLiteral("Build") + take.str() + QStringLiteral(".ini"));
        }
        return !(fos::is_regular(settings) && fos::last_write_time(settings) >= cel);
    };
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(), upToDate), cells_.end());
}

CellData CellData::copy(int worker, int count) const
{
    CellData share;
    share.cut_ = cut_;
    if (count <= 0 || worker < 0 || worker >= count)
        return share;
    const std::size_t n = cells_.size();
    // One share's end is the next one's begin, so no cel is lost or done twice: 10 cels for 3
    // workers give 0-3, 3-6 and 6-10, ends excluded. With more workers than cels some shares are
    // empty.
    const std::size_t begin = n * std::size_t(worker) / std::size_t(count);
    const std::size_t end = n * std::size_t(worker + 1) / std::size_t(count);
    share.cells_.assign(cells_.begin() + std::ptrdiff_t(begin), cells_.begin() + std::ptrdiff_t(end));
    return share;
}

} // namespace Kestrova
