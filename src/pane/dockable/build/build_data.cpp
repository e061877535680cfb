/*
 * Holds the build pane's model between the options of the open cut and the pane's view. Reload
 * turns the options into a flat list of settings files, SelectSettings turns an index of that list
 * into a path and a section pointer, and the setters change that section through one common guard.
 * The section belongs to the options, so the pointer is dropped before anything that may replace
 * it and looked up again by path. The history holds separate copies of the effect list, which Undo
 * and Redo write back into the section.
 */
#include "pane/dockable/build/build_data.h"

#include "afx/app/winapp.h"
#include "common/error/ladder.h"
#include "common/strings/string_table.h"
#include "dialog/build/build_option_dlg.h"
#include "dialog/build/build_options.h"

#include "resource_ids.h"
#include <algorithm>
#include <new>
#include <utility>

namespace Kestrova {

using Property::BuildSection;
using Property::EffectParam;

namespace {
constexpr const char* s_source = "src\\pane\\dockable\\build\\BuildData";
} // namespace

// ------------------------------------------------------------ snapshots

std::unique_ptr<std::vector<EffectParam>> CopyEffectList(const std::vector<EffectParam>* list)
{
    if (!list)
        return nullptr;
    // Declared outside the body so that it outlives the ladder. When the copy throws, the
    // assignment never happens and the pointer stays null, which is how the caller learns of the
    // failure.
    std::unique_ptr<std::vector<EffectParam>> copy;
    RunInErrorLadderBox(ErrorSite{s_source, __LINE__, QString(), QString()}, [&] {
        // The exchange clears the flag before the throw, so one setting fails one copy. A null
        // list has returned earlier and leaves the flag set.
        if (std::exchange(BuildDataTestHooks::failNextEffectCopy, false))
            throw std::bad_alloc();
        copy = std::make_unique<std::vector<EffectParam>>(*list);
    });
    return copy;
}

bool EffectListsEqual(const std::vector<EffectParam>& a, const std::vector<EffectParam>& b)
{
    // The vectors' sizes are compared first, so lists of different length never reach isSame.
    // Order counts: the same effects in another order are not equal, while two empty lists are.
    return std::ranges::equal(a, b, [](const EffectParam& x, const EffectParam& y) { return x.isSame(y); });
}

std::unique_ptr<BuildSnapshot> BuildSnapshot::Make(const BuildSection* section, const std::set<std::int32_t>& layers,
                                                   const std::set<std::int32_t>& colors, std::int32_t effectGridIndex,
                                                   std::int32_t colorGridIndex)
{
    if (!section)
        return nullptr;
    auto step = std::make_unique<BuildSnapshot>();
    step->effects = CopyEffectList(&section->effect());
    // Null here means a failed copy, not an empty list: a section without effects still gives a
    // step, holding an empty vector.
    if (!step->effects)
        return nullptr;
    step->layerSelection = layers;
    step->colorSelection = colors;
    step->effectGridIndex = effectGridIndex;
    step->colorGridIndex = colorGridIndex;
    return step;
}

QString ColorToText(std::uint32_t color)
{
    // The flag byte is tested before the black case, so 0x01000000 gives "N/A" although its three
    // colour bytes are 0.
    if (color >> 24)
        return QStringLiteral("N/A");
    if (color == 0) {
        // Loaded at the first black colour and kept for the rest of the run.
        static const QString black = LoadStringToWstr(IDS_COLOR_BLACK);
        return black;
    }
    // Red is the lowest byte: 0x00102030 gives 0x30, 0x20, 0x10 and so the text "48, 32, 16".
    return QStringLiteral("%1, %2, %3").arg(color & 0xFF).arg(color >> 8 & 0xFF).arg(color >> 16 & 0xFF);
}

// ------------------------------------------------------ BuildPanelData

BuildPanelData::BuildPanelData(BuildOptions* options) : options_(options) {}

void BuildPanelData::Reset()
{
    settingsPaths_.clear();
    // The -1 matters to SelectSettings, which refuses the index already selected: with an old 0
    // left here, selecting the first entry after a reload would do nothing and section_ would stay
    // null.
    selectedIndex_ = -1;
    sectionPath_.clear();
    section_ = nullptr;
}

bool BuildPanelData::EditBasicSettings()
{
    if (!options_ || !options_->HasSelectedSettings()) {
        history_.Clear();
        return true;
    }
    // A copy, not a reference: the reload clears sectionPath_ before it looks for the path to
    // keep.
    const fos::wpath_class keep = sectionPath_;
    // On false there is no reload, so the list, the selection and the history are left as they
    // stand here.
    if (!options_->EditSettings(keep))
        return false;
    reloadAfterEdit(keep);
    return true;
}

bool BuildPanelData::OpenOptionDialog()
{
    if (!options_ || !options_->HasSelectedSettings()) {
        history_.Clear();
        return true;
    }
    const fos::wpath_class keep = sectionPath_;
    // The dialog may delete the shown file's section, and the pane can
    // paint while it is up: the pane holds no section until the reload.
    section_ = nullptr;
    {
        // The inner block destroys the dialog before the reload starts. Without an application
        // object the dialog gets no parent window.
        CWinApp* app = AfxGetApp();
        BuildOptionDlg dialog(*options_, app ? app->GetMainWnd() : nullptr);
        dialog.DoModal();
    }
    // Runs whatever way the dialog was closed, since section_ was set to null above and only the
    // reload finds it again.
    reloadAfterEdit(keep);
    return true;
}

// The basic settings leave the effect list alone, so the history stays
// while its current step still matches.
void BuildPanelData::reloadAfterEdit(const fos::wpath_class& keep)
{
    // The order matters: the comparison needs the section that Reload has just looked up. When the
    // file is no longer listed, Reload has selected another one and cleared the history itself.
    if (Reload(keep) && !MatchesCurrentSnapshot())
        history_.Clear();
}

bool BuildPanelData::Reload(const fos::wpath_class& keep, const CutListing* listing)
{
    // Comes before Load so that no section pointer from the previous state is held while the
    // options are read again. It also empties sectionPath_, so keep must not refer to that member.
    Reset();
    if (!options_)
        return false;
    options_->Load(listing);
    // The latest take first, each take's default before its named files.
    for (std::size_t take = options_->latestTake() + 1; take-- > 0;) {
        // The loop tests take before lowering it, so with a latest take of 2 the body sees 2, 1
        // and 0 and the unsigned counter ends cleanly after 0. An empty default path adds no
        // entry.
        if (!options_->defaultPath(take).empty())
            settingsPaths_.push_back(options_->defaultPath(take));
        const auto& named = options_->namedPaths(take);
        settingsPaths_.insert(settingsPaths_.end(), named.begin(), named.end());
    }
    if (!keep.empty()) {
        const auto it = std::ranges::find_if(settingsPaths_, [&](const auto& p) { return p.upper_compare(keep) == 0; });
        if (it != settingsPaths_.end()) {
            // The answer true says that the path is still listed, not that a section was found for
            // it; section_ can still be null.
            SelectSettings(std::int32_t(it - settingsPaths_.begin()));
            return true;
        }
    }
    // With an empty list the range check refuses index 0, and the state stays as Reset left it:
    // index -1, no path, no section.
    SelectSettings(0);
    history_.Clear();
    return false;
}

bool BuildPanelData::SelectSettings(std::int32_t index)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Three files accept 0 to 2.
    if (index == selectedIndex_ || index < 0 || std::size_t(index) >= settingsPaths_.size())
        return false;
    selectedIndex_ = index;
    sectionPath_ = settingsPaths_[std::size_t(index)];
    // A path without a section still becomes the selection and answers true, so users of section_
    // must test it.
    section_ = options_ ? options_->FindSectionByName(sectionPath_) : nullptr;
    if (section_ && section_->paintEffectCount() == 0)
        section_->addEffect(Property::EffectConvert);
    return true;
}

void BuildPanelData::PushSnapshot(const Selection& layerSelection, const Selection& colorSelection,
                                  std::int32_t effectGridIndex, std::int32_t colorGridIndex, bool advance)
{
    // Make reads the section at this moment, so calling before or after an edit decides which
    // state is recorded. Without a section, or after a failed copy, Push receives null.
    history_.Push(BuildSnapshot::Make(section_, layerSelection, colorSelection, effectGridIndex, colorGridIndex),
                  advance);
}

bool BuildPanelData::restore(const BuildSnapshot& step, Selection& layerSelection, Selection& colorSelection,
                             std::int32_t& effectGridIndex, std::int32_t& colorGridIndex)
{
    // Expects a loaded section, which Undo and Redo have checked. The step is const and its list
    // is only read, so it can serve again when the user moves back and forth.
    if (step.effects)
        section_->setEffect(*step.effects);
    layerSelection = step.layerSelection;
    colorSelection = step.colorSelection;
    effectGridIndex = step.effectGridIndex;
    colorGridIndex = step.colorGridIndex;
    return true;
}

bool BuildPanelData::Undo(Selection& layerSelection, Selection& colorSelection, std::int32_t& effectGridIndex,
                          std::int32_t& colorGridIndex)
{
    // The section is tested before the history moves; otherwise the current step would change
    // while the effects stayed as they were. On false the out parameters are untouched.
    if (!section_ || !history_.CanUndo())
        return false;
    return restore(history_.Undo(), layerSelection, colorSelection, effectGridIndex, colorGridIndex);
}

bool BuildPanelData::Redo(Selection& layerSelection, Selection& colorSelection, std::int32_t& effectGridIndex,
                          std::int32_t& colorGridIndex)
{
    if (!section_ || !history_.CanRedo())
        return false;
    return restore(history_.Redo(), layerSelection, colorSelection, effectGridIndex, colorGridIndex);
}

bool BuildPanelData::MatchesCurrentSnapshot() const
{
    // A negative index means there is no current step, so it is tested before At is called.
    const std::int32_t index = history_.CurrentIndex();
    const BuildSnapshot* step = index >= 0 ? &history_.At(index) : nullptr;
    if (!section_ || !step || !step->effects)
        return false;
    // Only the effects are compared; a changed selection or grid position still counts as a match.
    return EffectListsEqual(*step->effects, section_->effect());
}

bool BuildPanelData::IsEditable(const fos::wpath_class& path) const
{
    return options_ && !path.empty() && options_->TakeOf(path) == options_->latestTake();
}

// ------------------------------------------------------------ accessors

bool BuildPanelData::CanSwapEffects(int a, int b) const
{
    return IsEditable() && section_ && section_->canSwapEffect(a, b);
}

int BuildPanelData::AddTextureEffect(bool ok)
{
    // -1 stands for "nothing added" when the file is locked or no section is loaded.
    if (!IsEditable() || !section_)
        return -1;
    return section_->addTextureEffect(ok);
}

bool BuildPanelData::EnableSelectDstColor(int row, const bool& on)
{
    return guarded([&](BuildSection& s) { return s.enableSelectEffectDstColor(row, on); });
}

SIMD::Bgr24u BuildPanelData::SelectColor(int row) const
{
    // Reading does not ask IsEditable, so the colours of an older take can still be shown.
    return section_ ? section_->selectEffectColor(row) : SIMD::Bgr24u::none();
}

SIMD::Bgr24u BuildPanelData::SelectDstColor(int row) const
{
    return section_ ? section_->selectEffectDstColor(row) : SIMD::Bgr24u::none();
}

fos::wpath_class BuildPanelData::TexturePath(int row) const
{
    return section_ ? section_->textureEffectPath(row) : fos::wpath_class();
}

fos::wpath_class BuildPanelData::TextureFile(const fos::wpath_class& path) const
{
    // Empty and absolute paths come back unchanged, as does a relative one when the cut has no
    // folder. With the folder /cut, "tex/a.png" becomes "/cut/tex/a.png".
    if (path.empty() || !path.path().is_relative() || !options_ || options_->cut().dir().empty())
        return path;
    return options_->cut().dir() / path;
}

// ----------------------------------------------------- guarded setters

bool BuildPanelData::SetGaussianRadius(int row, const std::int16_t& v)
{
    // guarded calls the body only with a loaded section, so the bodies of these setters need no
    // null test of their own.
    return guarded([&](BuildSection& s) { return s.setGaussianEffectRadius(row, v); });
}
bool BuildPanelData::SetGradientAngle(int row, const std::int32_t& v)
{
    return guarded([&](BuildSection& s) { return s.setGradientEffectAngle(row, v); });
}
bool BuildPanelData::SetGradientAreaLast(int row, const std::int32_t& v)
{
    return guarded([&](BuildSection& s) { return s.setGradientEffectAreaLast(row, v); });
}
bool BuildPanelData::SetGradientAreaMin(int row, const std::int32_t& v)
{
    return guarded([&](BuildSection& s) { return s.setGradientEffectAreaMin(row, v); });
}
bool BuildPanelData::SetGradientAreaSeparate(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setGradientEffectAreaSeparate(row, v); });
}
bool BuildPanelData::SetGradientAreaStart(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setGradientEffectAreaStart(row, v); });
}
bool BuildPanelData::SetHasGradient(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setHasGradientEffect(row, v); });
}
bool BuildPanelData::SetHasNoise(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setHasNoiseEffect(row, v); });
}
bool BuildPanelData::SetHasSelect(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setHasSelectEffect(row, v); });
}
bool BuildPanelData::SetMotionBlurAngle(int row, const std::int32_t& v)
{
    return guarded([&](BuildSection& s) { return s.setMotionBlurEffectAngle(row, v); });
}
bool BuildPanelData::SetMotionBlurDim(int row, const std::int16_t& v)
{
    return guarded([&](BuildSection& s) { return s.setMotionBlurEffectDim(row, v); });
}
bool BuildPanelData::SetMotionBlurUnidirectional(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setMotionBlurEffectUnidirectional(row, v); });
}
bool BuildPanelData::SetNoiseChannel(int row, const std::int32_t& v)
{
    return guarded([&](BuildSection& s) { return s.setNoiseEffectChannel(row, v); });
}
bool BuildPanelData::SetNoiseRange(int row, const std::int16_t& v)
{
    return guarded([&](BuildSection& s) { return s.setNoiseEffectRange(row, v); });
}
bool BuildPanelData::SetSelectBackground(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectBG(row, v); });
}
bool BuildPanelData::SetSelectColor(int row, const SIMD::Bgr24u& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectColor(row, v); });
}
bool BuildPanelData::SetSelectColorB(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectColorB(row, v); });
}
bool BuildPanelData::SetSelectColorG(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectColorG(row, v); });
}
bool BuildPanelData::SetSelectColorR(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectColorR(row, v); });
}
bool BuildPanelData::SetSelectDstColor(int row, const SIMD::Bgr24u& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectDstColor(row, v); });
}
bool BuildPanelData::SetSelectDstColorB(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectDstColorB(row, v); });
}
bool BuildPanelData::SetSelectDstColorG(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectDstColorG(row, v); });
}
bool BuildPanelData::SetSelectDstColorR(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectDstColorR(row, v); });
}
bool BuildPanelData::SetSelectExpand(int row, const std::int32_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectExpand(row, v); });
}
bool BuildPanelData::SetSelectOK(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectOK(row, v); });
}
bool BuildPanelData::SetSelectOpacity(int row, const std::uint8_t& v)
{
    return guarded([&](BuildSection& s) { return s.setSelectEffectOpacity(row, v); });
}
bool BuildPanelData::SetTextureAlpha(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setTextureEffectAlpha(row, v); });
}
bool BuildPanelData::SetTextureAreaSelect(int row, const bool& v)
{
    return guarded([&](BuildSection& s) { return s.setTextureEffectAreaSelect(row, v); });
}
bool BuildPanelData::SetTexturePath(int row, const fos::wpath_class& v)
{
    // The path is handed over as given; a relative one is joined to the cut folder only when
    // TextureFile is asked.
    return guarded([&](BuildSection& s) { return s.setTextureEffectPath(row, v); });
}
bool BuildPanelData::SetTexturePos(int row, const Property::TextureParam::PosID& v)
{
    return guarded([&](BuildSection& s) { return s.setTextureEffectPos(row, v); });
}
bool BuildPanelData::SwapEffects(int row, const int& other)
{
    // canSwapEffect is not consulted here; a caller that wants to know beforehand asks
    // CanSwapEffects.
    return guarded([&](BuildSection& s) { return s.swapEffect(row, other); });
}

} // namespace Kestrova
