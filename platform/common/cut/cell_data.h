// CellData: the cels (drawings) of one cut that a batch job works on, each
// with the paths of its line, paint and cel images. The order is the path
// order of cel folder, then stem.
#pragma once

#include "common/cut/cut_path.h"

#include <map>
#include <vector>

namespace Kestrova {

class CellData {
public:
    struct Cell {
        fos::wpath_class folder; // cel folder name, "A.R1"
        fos::wpath_string name;  // title, "A.R1 a001"
        fos::wpath_class linePath, paintPath, cellPath;
    };

    CellData() = default;
    explicit CellData(const fos::wpath_class& cutDir) { setDir(cutDir); }

    // Binds to a cut folder and empties the list; false when CutPath
    // refuses the folder.
    bool setDir(const fos::wpath_class& cutDir);
    const fos::wpath_class& dir() const { return cut_.dir(); }
    const CutPath& cutPath() const { return cut_; }

    // Every drawing of the cut that has a line or a paint image.
    bool addAll();
    // The drawing a line, paint or cel image of this cut belongs to.
    bool add(const fos::wpath_class& image);

    bool empty() const { return cells_.empty(); }
    int size() const { return int(cells_.size()); }
    // Index inside the list and the drawing still has a line or paint image.
    bool isValid(int i) const;
    const fos::wpath_string& name(int i) const { return cells_.at(std::size_t(i)).name; }
    const fos::wpath_class& linePath(int i) const { return cells_.at(std::size_t(i)).linePath; }
    const fos::wpath_class& paintPath(int i) const { return cells_.at(std::size_t(i)).paintPath; }
    const fos::wpath_class& cellPath(int i) const { return cells_.at(std::size_t(i)).cellPath; }

    // Drops the cels whose cel image is newer than their line and paint
    // images and their settings file: the one targets names for their cel
    // folder, else their take's default ("Build.ini", "Build.R1.ini", ...).
    // An equal time counts as out of date.
    void removeByTime(const std::map<fos::wpath_class, fos::wpath_class>& targets);

    // Worker's share of count workers: a contiguous run, every cel in
    // exactly one share.
    CellData copy(int worker, int count) const;

private:
    void insert(const fos::wpath_class& sub, const fos::wpath_class& stem);

    CutPath cut_;
    std::vector<Cell> cells_;
};

} // namespace Kestrova
