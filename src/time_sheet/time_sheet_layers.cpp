// The layer operations: insert, pick, remove, move, re-bind and hide
// layers. A new layer is chosen by picking one paint image of the wanted
// cel; its cut folder and its cel folder's name bind the layer.
#include "time_sheet/time_sheet_data.h"

#include "common/error/message_box.h"
#include "common/property/file_dialog.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"

#include "resource_ids.h"
#include <algorithm>

namespace Kestrova {

namespace {

// The open-file dialog that picks a cel folder.
Property::FileDialogSection& celFolderDialogSection()
{
    // Created at the first call and kept to the end of the program, so the returned reference
    // stays valid.
    static Property::FileDialogSection section(QStringLiteral("TimeSheetCelFolder"),
                                               QStringLiteral("PNG (*.png);;* (*)"), QStringLiteral(".png"));
    // The static initializer runs once, which registers the section a single time however often a
    // dialog is opened.
    static const bool joined = (Property::theProp.addSection(section), true);
    (void)joined;
    return section;
}

fos::wpath_class withoutExtension(const fos::wpath_class& name)
{
    fos::wpath_class n = name;
    return n.replace_extension();
}

} // namespace

// Binds the layer to the cut that path belongs to and returns whether the binding changed. The
// images are reread only on a change.
bool TimeSheetLayer::SetFolder(const fos::wpath_class& path, const fos::wpath_class& name)
{
    const fos::wpath_class folder = path.empty() ? fos::wpath_class() : CutPath::toCutDir(path);
    const fos::wpath_class n = withoutExtension(name);
    // Exact: two folders or names that differ in case are two on Linux.
    if (folder == cutPath_.dir() && n == celName_)
        return false;
    // A path outside a cut unbinds the layer but keeps its name, by which ChangeLayerFolder can
    // bind it again later.
    if (folder.empty() || !cutPath_.setDir(folder))
        cutPath_.clear();
    celName_ = n;
    RefreshImages();
    return true;
}

// The cut stays as it is; the image maps are reread because they are collected by name.
bool TimeSheetLayer::SetCelName(const fos::wpath_class& name)
{
    const fos::wpath_class n = withoutExtension(name);
    if (n == celName_)
        return false;
    celName_ = n;
    RefreshImages();
    return true;
}

bool TimeSheetLayer::SetHidden(bool hidden)
{
    if (isHidden_ == hidden)
        return false;
    isHidden_ = hidden;
    return true;
}

// The names of the three kinds are merged in a set, so a cel with both a line and a paint folder
// is listed once.
bool TimeSheetLayer::ListCelFolders(std::set<fos::wpath_class>& names) const
{
    names.clear();
    if (!cutPath_.isValid())
        return false;
    CutPath::NameSet subs;
    cutPath_.enumLineSubDir(subs);
    cutPath_.enumPaintSubDir(subs);
    cutPath_.enumCellSubDir(subs);
    for (const fos::wpath_class& sub : subs)
        names.insert(withoutExtension(sub.filename()));
    return !names.empty();
}

// An index outside the sheet appends. The layer is inserted in every case; the result is that of
// the length adjustment, not of the insertion.
bool TimeSheetData::InsertLayerAt(std::int32_t i, const fos::wpath_class& folder, const fos::wpath_class& celName)
{
    auto at = (i >= 0 && i < layerCount()) ? layers_.begin() + i : layers_.end();
    // The insertion invalidates the old iterator, so the returned one must be used.
    at = layers_.insert(at, TimeSheetLayer());
    at->SetFolder(folder, celName);
    return EqualizeLayerLengths();
}

// Both outputs are written only on success, so a cancelled or refused pick leaves the caller's
// values alone.
bool PickCelFolder(fos::wpath_class& folder, fos::wpath_class& celName, const fos::wpath_class& start, CWnd* parent)
{
    Property::FileDialogSection& section = celFolderDialogSection();
    // With an empty start the dialog opens at the folder its section already holds.
    if (!start.empty())
        section.folder.set(start);
    fos::wpath_class picked;
    if (!Dialog::openFile(picked, section, LoadStringToWstr(IDS_CHOOSE_ONE_PAINT_IMAGE), parent))
        return false;
    const fos::wpath_class cut = CutPath::toCutDir(picked);
    if (cut.empty()) {
        ShowMessageBox(IDS_SHEET_IMAGE_NOT_IN_CUT, MB_OK);
        return false;
    }
    // The cel is named after the folder the image lies in, not after the image: a file in folder A
    // gives "A".
    const fos::wpath_class name = picked.parent_path().stem();
    if (name.empty()) {
        ShowMessageBox(IDS_SHEET_IMAGE_NOT_IN_CEL_FOLDER, MB_OK);
        return false;
    }
    folder = cut;
    celName = name;
    return true;
}

bool TimeSheetData::ChooseLayerFolder(std::int32_t i, const CutPath& cut, CWnd* parent)
{
    fos::wpath_class start;
    // Starts beside the layer now at i, as the new cel is likely a neighbour; past the last layer
    // the paint folder of the cut is used.
    if (i >= 0 && i < layerCount()) {
        const TimeSheetLayer& layer = layers_[std::size_t(i)];
        start = layer.cutPath_.paintDir(layer.celName_);
    } else if (cut.isValid()) {
        start = cut.dir() / CutPath::paintDirName();
    }
    fos::wpath_class folder, name;
    if (!PickCelFolder(folder, name, start, parent))
        return false;
    InsertLayerAt(i, folder, name);
    return true;
}

// The new layer takes the place of the first selected one, so both ends move by one to stay on the
// same layers: selection 2 to 3 becomes 3 to 4.
bool TimeSheetData::AddLayerLeft(const CutPath& cut, CWnd* parent)
{
    if (!isLayerSelection_ || !ChooseLayerFolder(firstLayer_, cut, parent))
        return false;
    ++firstLayer_;
    ++lastLayer_;
    return true;
}

// Inserted behind the selection, so the selected indices still hold.
bool TimeSheetData::AddLayerRight(const CutPath& cut, CWnd* parent)
{
    if (!isLayerSelection_)
        return false;
    return ChooseLayerFolder(lastLayer_ + 1, cut, parent);
}

// Indices outside the sheet are ignored. With ask, the names are put to the user and only a yes
// goes on to the removal.
bool TimeSheetData::RemoveLayers(const std::set<std::int32_t>& indices, bool ask, int boxPosition, QPoint boxPoint)
{
    if (ask) {
        QString names;
        for (const std::int32_t i : indices) {
            if (i < 0 || i >= layerCount())
                continue;
            if (!names.isEmpty())
                names += QStringLiteral(", ");
            names += layers_[std::size_t(i)].celName_.toQString();
        }
        if (names.isEmpty())
            return false;
        if (ShowMessageBox(names + u' ' + LoadStringToWstr(IDS_CONFIRM_REMOVE_CELS), MB_YESNO, boxIconForType,
                           boxPosition, boxPoint) != IDYES)
            return false;
    }
    // Erased from the highest index down, so that the remaining ones stay true: for 1 and 3,
    // erasing 1 first would move layer 3 to place 2.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it >= 0 && *it < layerCount())
            layers_.erase(layers_.begin() + *it);
    }
    return true;
}

bool TimeSheetData::RemoveSelectedLayers(bool ask, int boxPosition, QPoint boxPoint)
{
    if (!isLayerSelection_)
        return false;
    std::set<std::int32_t> indices;
    // The wider counter can pass even kTimeSheetUnset without overflow, and the break ends the
    // loop at the last layer.
    for (std::int64_t i = firstLayer_; i <= lastLayer_; ++i) {
        if (i < 0 || i >= layerCount())
            break;
        indices.insert(std::int32_t(i));
    }
    if (!RemoveLayers(indices, ask, boxPosition, boxPoint))
        return false;
    // The old indices now name other layers. A declined removal returns earlier and keeps the
    // selection.
    ClearSelection();
    return true;
}

// Moves the given layers together to before p, where p counts places before the move; their own
// order is kept. Layers A B C D with p = 3 and indices 0 and 1 become C A B D. The selection is
// not adjusted here.
bool TimeSheetData::MoveLayers(std::int32_t p, const std::set<std::int32_t>& indices)
{
    if (layers_.empty() || indices.empty())
        return false;
    std::vector<TimeSheetLayer> before, moved, after;
    for (std::int32_t i = 0; i < layerCount(); ++i) {
        TimeSheetLayer& layer = layers_[std::size_t(i)];
        // Every layer must go to one of the three lists, because layers_ is replaced by them
        // afterwards.
        if (indices.count(i))
            moved.push_back(std::move(layer));
        else if (i < p)
            before.push_back(std::move(layer));
        else
            after.push_back(std::move(layer));
    }
    layers_ = std::move(before);
    std::move(moved.begin(), moved.end(), std::back_inserter(layers_));
    std::move(after.begin(), after.end(), std::back_inserter(layers_));
    return true;
}

// False for an index outside the sheet as well as for a binding that did not change.
bool TimeSheetData::SetLayerFolder(std::int32_t i, const fos::wpath_class& folder, const fos::wpath_class& celName)
{
    return i >= 0 && i < layerCount() && layers_[std::size_t(i)].SetFolder(folder, celName);
}

bool TimeSheetData::SetLayerCelName(std::int32_t i, const fos::wpath_class& celName)
{
    return i >= 0 && i < layerCount() && layers_[std::size_t(i)].SetCelName(celName);
}

bool TimeSheetData::ChangeLayerFolder(std::int32_t i, CWnd* parent)
{
    if (i < 0 || i >= layerCount())
        return false;
    const TimeSheetLayer& layer = layers_[std::size_t(i)];
    fos::wpath_class folder, name;
    if (!PickCelFolder(folder, name, layer.cutPath_.paintDir(layer.celName_), parent))
        return false;
    // Picking the same cel again ends here, and the other layers are not touched.
    if (!SetLayerFolder(i, folder, name))
        return false;
    // Layers that have a name but no cut take over the picked cut, so one pick can bind a whole
    // sheet whose folders were not found.
    for (TimeSheetLayer& other : layers_) {
        if (other.cutPath_.dir().empty() && !other.celName_.empty())
            other.SetFolder(folder, other.celName_);
    }
    return true;
}

// Gives the selected layers, or all of them without a selection. The range is cut to the sheet, so
// 2 to 5 of four layers becomes 2 to 3, and false means that nothing is left.
bool TimeSheetData::LayersInQuestion(std::int32_t& first, std::int32_t& last) const
{
    if (isLayerSelection_ || isCellSelection_) {
        first = std::max(0, firstLayer_);
        last = std::min(layerCount() - 1, lastLayer_);
    } else {
        first = 0;
        last = layerCount() - 1;
    }
    return last >= first;
}

bool TimeSheetData::SetHiddenForSelection(bool hidden)
{
    std::int32_t first = 0, last = 0;
    if (layers_.empty() || !LayersInQuestion(first, last))
        return false;
    bool changed = false;
    // The |= calls SetHidden for each layer; a short-circuiting || would stop after the first
    // change.
    for (std::int32_t i = first; i <= last; ++i)
        changed |= layers_[std::size_t(i)].SetHidden(hidden);
    return changed;
}

// Tells whether SetHiddenForSelection with the same value would change something, without changing
// it.
bool TimeSheetData::AnyLayerHiddenDiffers(bool hidden) const
{
    std::int32_t first = 0, last = 0;
    if (layers_.empty() || !LayersInQuestion(first, last))
        return false;
    for (std::int32_t i = first; i <= last; ++i)
        if (layers_[std::size_t(i)].isHidden_ != hidden)
            return true;
    return false;
}

} // namespace Kestrova
