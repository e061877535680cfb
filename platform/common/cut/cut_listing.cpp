/*
 * Takes a snapshot of a cut's three image trees and answers later questions from memory. read
 * fills one Tree per kind through CutPath's listings, and the lookups use the kind number as index
 * into trees_. The references they return point into the snapshot, so they must not be kept across
 * another read or clear.
 */
#include "common/cut/cut_listing.h"

namespace Kestrova {

namespace {

const CutListing::NameSet& noNames()
{
    // Lookups return references, so the empty answer needs an object that outlives the call.
    static const CutListing::NameSet none;
    return none;
}

} // namespace

void CutListing::clear()
{
    for (Tree& tree : trees_)
        tree = Tree();
    linked_.clear();
}

void CutListing::read(const CutPath& cut)
{
    // Clearing comes first, so an invalid cut leaves an empty listing and not the previous cut's.
    clear();
    if (!cut.isValid())
        return;
    const fos::wpath_class* const treeNames[kindCount] = {&CutPath::lineDirName(), &CutPath::paintDirName(),
                                                          &CutPath::cellDirName()};
    for (int k = 0; k < kindCount; ++k) {
        Tree& tree = trees_[std::size_t(k)];
        tree.dir = cut.dir() / *treeNames[k];
        // The cases here and below follow the order of treeNames; all three must change together.
        switch (k) {
        case 0: cut.enumLineSubDir(tree.subs, &linked_); break;
        case 1: cut.enumPaintSubDir(tree.subs, &linked_); break;
        default: cut.enumCellSubDir(tree.subs, &linked_); break;
        }
        for (const fos::wpath_class& sub : tree.subs) {
            NameSet& names = tree.names[sub];
            switch (k) {
            case 0: cut.enumLineName(names, sub); break;
            case 1: cut.enumPaintName(names, sub); break;
            default: cut.enumCellName(names, sub); break;
            }
        }
    }
}

const CutListing::NameSet& CutListing::subFolders(int kind) const
{
    return kind >= 0 && kind < kindCount ? trees_[std::size_t(kind)].subs : noNames();
}

CutListing::NameSet CutListing::lineAndPaintSubFolders() const
{
    NameSet subs = trees_[0].subs;
    subs.insert(trees_[1].subs.begin(), trees_[1].subs.end());
    return subs;
}

const CutListing::NameSet& CutListing::names(int kind, const fos::wpath_class& sub) const
{
    if (kind < 0 || kind >= kindCount)
        return noNames();
    const auto& names = trees_[std::size_t(kind)].names;
    const auto found = names.find(sub);
    return found == names.end() ? noNames() : found->second;
}

fos::wpath_class CutListing::folder(int kind, const fos::wpath_class& sub) const
{
    // Answered from the snapshot without asking the disk, so the folder may be gone by the time
    // the path is used.
    if (kind < 0 || kind >= kindCount || sub.empty() || trees_[std::size_t(kind)].subs.count(sub) == 0)
        return {};
    return trees_[std::size_t(kind)].dir / sub;
}

} // namespace Kestrova
