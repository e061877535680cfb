// CutListing: one reading of a cut's line, paint and cel trees. Each tree's
// cel folders are listed as CutPath lists them (folders of the cut's own,
// no links, which the same reading keeps apart), and in each the names of its image files (PNG under line and
// paint, TIFF under cel), every folder opened once. A refresh reads it once
// and hands it to each part that would otherwise walk the trees again (the
// counts, the shown folder's files, the thumbnail update, the build
// settings); it is a snapshot, read anew by the next refresh. A held cut
// is read from its hold (CutPath's listings), so the snapshot is the held
// folder's.
#pragma once

#include "common/cut/cut_path.h"
#include "common/fos/wpath.h"

#include <array>
#include <map>

namespace Kestrova {

class CutListing {
public:
    using NameSet = CutPath::NameSet;
    // 0 line, 1 paint, 2 cel.
    static constexpr int kindCount = 3;

    void read(const CutPath& cut);
    void clear();

    // The cel folders of the kind's tree; empty for another kind.
    const NameSet& subFolders(int kind) const;
    // The line and paint folders together, as CutPath::curRetake reads them.
    NameSet lineAndPaintSubFolders() const;
    // The names of the kind's image files in sub; empty when not listed.
    const NameSet& names(int kind, const fos::wpath_class& sub) const;
    int count(int kind, const fos::wpath_class& sub) const { return int(names(kind, sub).size()); }
    bool has(int kind, const fos::wpath_class& sub) const { return !names(kind, sub).empty(); }
    // The kind's folder sub, as CutPath::lineDir and its kin name it; empty
    // when it is not listed.
    fos::wpath_class folder(int kind, const fos::wpath_class& sub) const;
    // What the listing left out, as CutPath::linkedFolders names it.
    const CutPath::PathSet& linkedFolders() const { return linked_; }

private:
    struct Tree {
        fos::wpath_class dir;
        NameSet subs;
        std::map<fos::wpath_class, NameSet> names;
    };
    std::array<Tree, kindCount> trees_;
    CutPath::PathSet linked_;
};

} // namespace Kestrova
