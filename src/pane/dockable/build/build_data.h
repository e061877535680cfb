// What the build pane edits: the open cut's settings files in the order the
// pane lists them, the selected file with its section, and the pane's
// snapshot history. The main frame owns one on its BuildOptions (its cut
// state) and hands it to the pane.
//
// The pane changes the selected section only through the guarded setters
// here: each answers false, changing nothing, unless the selected file
// belongs to the cut's latest take (IsEditable) and a section is loaded;
// otherwise it makes the one section call and answers its result. Range
// checks, snapshots and saving are the caller's.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/build_section.h"
#include "os/types/bgr24u.h"
#include "pane/dockable/wnd/edit_history.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Kestrova {

class BuildOptions;
class CutListing;

// One step of the build pane's history: the effect list and the pane's
// selection and grid positions when it was recorded.
struct BuildSnapshot {
    std::unique_ptr<std::vector<Property::EffectParam>> effects;
    std::set<std::int32_t> layerSelection;
    std::set<std::int32_t> colorSelection;
    std::int32_t effectGridIndex = -1;
    std::int32_t colorGridIndex = -1;

    // The step of a section's present state; null without a section or
    // when its effect list could not be copied.
    static std::unique_ptr<BuildSnapshot> Make(const Property::BuildSection* section,
                                               const std::set<std::int32_t>& layerSelection,
                                               const std::set<std::int32_t>& colorSelection,
                                               std::int32_t effectGridIndex, std::int32_t colorGridIndex);
};

// A new copy of an effect list; null for null. A failure is shown in an
// error box and answers null.
std::unique_ptr<std::vector<Property::EffectParam>> CopyEffectList(const std::vector<Property::EffectParam>* list);
// Equal length and every element isSame the one at its position.
bool EffectListsEqual(const std::vector<Property::EffectParam>& a, const std::vector<Property::EffectParam>& b);

// The text of a colour (bytes red, green, blue, flag): "N/A" with a flag,
// "黒" (string 4193) for 0, else "r, g, b".
QString ColorToText(std::uint32_t color);

class BuildPanelData {
public:
    using Selection = std::set<std::int32_t>;

    explicit BuildPanelData(BuildOptions* options);

    // No list, no selection; the history stays.
    void Reset();
    // Reloads the options and the list, and selects keep again when it is
    // still listed (true); otherwise the first entry, with the history
    // cleared (false).
    // listing: the cut's folders as the caller read them a moment ago.
    bool Reload(const fos::wpath_class& keep, const CutListing* listing = nullptr);
    // False for the selected index or one outside the list. A found
    // section without a paint layer gains one.
    bool SelectSettings(std::int32_t index);

    void PushSnapshot(const Selection& layerSelection, const Selection& colorSelection, std::int32_t effectGridIndex,
                      std::int32_t colorGridIndex, bool advance);
    // The section takes the step's effect list; the outs its selections.
    bool Undo(Selection& layerSelection, Selection& colorSelection, std::int32_t& effectGridIndex,
              std::int32_t& colorGridIndex);
    bool Redo(Selection& layerSelection, Selection& colorSelection, std::int32_t& effectGridIndex,
              std::int32_t& colorGridIndex);
    // The basic settings sheet on the selected file; false when it was
    // cancelled or not editable. Without settings the history is cleared.
    bool EditBasicSettings();
    // The build option dialog over the main window; always true. Both
    // reload afterwards and select the same file again.
    bool OpenOptionDialog();

    // The current step holds the section's present effect list.
    bool MatchesCurrentSnapshot() const;

    // The selected file belongs to the cut's latest take.
    bool IsEditable() const { return IsEditable(sectionPath_); }
    // A settings file of the cut that may be changed: not empty and of the
    // cut's latest take.
    bool IsEditable(const fos::wpath_class& path) const;

    // Accessors of the list models.
    bool CanSwapEffects(int a, int b) const;
    int AddTextureEffect(bool ok);
    bool EnableSelectDstColor(int row, const bool& on);
    SIMD::Bgr24u SelectColor(int row) const;
    SIMD::Bgr24u SelectDstColor(int row) const;
    fos::wpath_class TexturePath(int row) const;
    // The file a texture path names: a relative one lies in the cut folder,
    // where the build reads it.
    fos::wpath_class TextureFile(const fos::wpath_class& path) const;

    // The guarded setters.
    bool SetGaussianRadius(int row, const std::int16_t& v);
    bool SetGradientAngle(int row, const std::int32_t& v);
    bool SetGradientAreaLast(int row, const std::int32_t& v);
    bool SetGradientAreaMin(int row, const std::int32_t& v);
    bool SetGradientAreaSeparate(int row, const bool& v);
    bool SetGradientAreaStart(int row, const bool& v);
    bool SetHasGradient(int row, const bool& v);
    bool SetHasNoise(int row, const bool& v);
    bool SetHasSelect(int row, const bool& v);
    bool SetMotionBlurAngle(int row, const std::int32_t& v);
    bool SetMotionBlurDim(int row, const std::int16_t& v);
    bool SetMotionBlurUnidirectional(int row, const bool& v);
    bool SetNoiseChannel(int row, const std::int32_t& v);
    bool SetNoiseRange(int row, const std::int16_t& v);
    bool SetSelectBackground(int row, const bool& v);
    bool SetSelectColor(int row, const SIMD::Bgr24u& v);
    bool SetSelectColorB(int row, const std::uint8_t& v);
    bool SetSelectColorG(int row, const std::uint8_t& v);
    bool SetSelectColorR(int row, const std::uint8_t& v);
    bool SetSelectDstColor(int row, const SIMD::Bgr24u& v);
    bool SetSelectDstColorB(int row, const std::uint8_t& v);
    bool SetSelectDstColorG(int row, const std::uint8_t& v);
    bool SetSelectDstColorR(int row, const std::uint8_t& v);
    bool SetSelectExpand(int row, const std::int32_t& v);
    bool SetSelectOK(int row, const bool& v);
    bool SetSelectOpacity(int row, const std::uint8_t& v);
    bool SetTextureAlpha(int row, const bool& v);
    bool SetTextureAreaSelect(int row, const bool& v);
    bool SetTexturePath(int row, const fos::wpath_class& v);
    bool SetTexturePos(int row, const Property::TextureParam::PosID& v);
    bool SwapEffects(int row, const int& other);

    BuildOptions* options() const { return options_; }
    EditHistory<BuildSnapshot>& history() { return history_; }
    const EditHistory<BuildSnapshot>& history() const { return history_; }
    const std::vector<fos::wpath_class>& settingsPaths() const { return settingsPaths_; }
    std::int32_t selectedIndex() const { return selectedIndex_; }
    const fos::wpath_class& sectionPath() const { return sectionPath_; }
    Property::BuildSection* section() const { return section_; }

private:
    template <class Call>
    bool guarded(Call&& call)
    {
        if (!IsEditable() || !section_)
            return false;
        return call(*section_);
    }
    void reloadAfterEdit(const fos::wpath_class& keep);
    bool restore(const BuildSnapshot& step, Selection& layerSelection, Selection& colorSelection,
                 std::int32_t& effectGridIndex, std::int32_t& colorGridIndex);

    BuildOptions* options_;
    EditHistory<BuildSnapshot> history_;
    std::vector<fos::wpath_class> settingsPaths_;
    std::int32_t selectedIndex_ = -1;
    fos::wpath_class sectionPath_;
    Property::BuildSection* section_ = nullptr;
};

namespace BuildDataTestHooks {
// Makes the next CopyEffectList fail as an allocation would. Not for
// program use.
inline bool failNextEffectCopy = false;
} // namespace BuildDataTestHooks

} // namespace Kestrova
