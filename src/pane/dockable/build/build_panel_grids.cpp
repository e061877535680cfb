// The build pane's two property grids: what each effect kind shows, the
// colour entry under the colour list, the texture file's button, and the
// view state a rebuild keeps. The grids are never edited in place: every
// refresh clears a grid, adds its properties again and restores its view.
#include "pane/dockable/build/build_panel.h"

#include "common/error/ladder.h"
#include "common/fos/wpath.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "common/wic/wic.h"
#include "dialog/build/build_options.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel_private.h"
#include "resource_ids.h"

#include <QScrollBar>

namespace Kestrova {

namespace {

// Fills the two grids from the settings of the current layer and colour rows. RebuildEffectGrid
// and RebuildColorGrid pick a Show method by the current kind, and that method clears the grid,
// tests the row and adds sections. The shared rebuild function switches drawing off, remembers the
// view, fills the grid and restores the view by index. Each property gets a number by which the
// grid edits later find its setter, so numbers here and there must change together.
constexpr const char* sourceName = "src\\pane\\dockable\\build\\BuildPanel";

ErrorSite site(int line) { return ErrorSite{sourceName, line, QString(), QString()}; }

QString text(unsigned id) { return LoadStringToWstr(id); }

bool hasSelectedSettings(const BuildPanelData* data)
{
    return data && data->options() && data->options()->HasSelectedSettings();
}

// An empty list counts as no selection, without asking for its selected count.
int selectedCount(const ColorListCtrl& list) { return list.GetItemCount() == 0 ? 0 : int(list.GetSelectedCount()); }

// A number that takes the characters of filter; read-only ones show their
// value as text.
CMFCPropertyGridProperty* number(unsigned caption, unsigned description, int value, std::uintptr_t data, bool editable,
                                 const QString& filter)
{
    // data is the number the edit code looks up, not the value. The filter limits the characters
    // that can be typed, not the range, which is checked when the edit arrives.
    auto* p = new CMFCPropertyGridProperty(text(caption), QVariant(value), text(description), data);
    p->AllowEdit(editable);
    p->SetValidChars(filter);
    return p;
}

} // namespace

// The kinds last shown, kept as statics and therefore common to all instances. -1 lies outside the
// kinds 0 to 6 that a grid edit accepts, so the first rebuild for one of those starts with a fresh
// view.
int BuildPanelPrivate::lastEffectGridKind = -1;
int BuildPanelPrivate::lastColorGridKind = -1;

// Tells whether the image's information can be read. An empty path or anything but a regular file
// fails before the image code is called, and an exception of any type from there becomes false, so
// callers need no handler of their own.
bool IsTextureReadable(const fos::wpath_class& path)
{
    if (path.empty() || !fos::is_regular(fos::status(path)))
        return false;
    try {
        WIC::Data info;
        WIC::GetFileInfo(info, path, 0);
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<QString> PropertyGridFileProperty::choose()
{
    // A chooser that has been set takes precedence. Otherwise the application's open dialog starts
    // from the present value, and an empty result tells the caller that no file was chosen.
    if (hasChooser())
        return CMFCPropertyGridFileProperty::choose();
    fos::wpath_class path(GetValue().toString());
    if (!Dialog::openFile(path, *recentListSections()[0], GetName(), nullptr))
        return std::nullopt;
    return path.toQString();
}

// ------------------------------------------------------------ rebuilds

namespace {

// Steps 1 to 6 of a rebuild around fill; drawing comes back on also when a
// step fails.
template <class Fill>
void rebuild(BuildPanelPrivate& d, CMFCPropertyGridCtrl& grid, int& lastKind, int propertyIndex, int line, Fill&& fill)
{
    // Without a widget there is nothing to fill, and lastKind stays as it was.
    if (!grid.widget())
        return;
    BuildPanelPrivate::SetGridRedraw(grid, false);
    RunInErrorLadderBox(site(line), [&] {
        GridViewState state;
        state.currentProperty = propertyIndex;
        // A negative index asks for the present view to be kept. That makes sense only while the
        // kind is the same, because the positions of one kind mean other properties in the next.
        // When the kind has changed, it is noted and the view starts from the default state. An
        // index of 0 or more names the property to select, and nothing is captured.
        if (propertyIndex < 0) {
            if (d.currentKind == lastKind)
                state = d.CaptureGridState(grid);
            else
                lastKind = d.currentKind;
        }
        // The state has to be captured before this call, since fill removes the properties it is
        // read from, and restored after it, when the new ones exist.
        fill();
        d.RestoreGridState(state, grid);
    });
    // Stands outside the guarded block so that a failed fill does not leave the grid frozen.
    BuildPanelPrivate::SetGridRedraw(grid, true);
}

} // namespace

void BuildPanelPrivate::RebuildEffectGrid(int propertyIndex)
{
    rebuild(*this, effectGrid, lastEffectGridKind, propertyIndex, __LINE__, [&] {
        switch (currentKind) {
        case Property::EffectConvert: ShowConvertEffect(); break;
        case Property::EffectLine: ShowLineEffect(); break;
        case Property::EffectGaussian: ShowGaussianEffect(); break;
        case Property::EffectMotionBlur: ShowMotionBlurEffect(); break;
        case Property::EffectGradient: ShowGradientEffect(); break;
        case Property::EffectNoise: ShowNoiseEffect(); break;
        case Property::EffectTexture: ShowTextureEffect(); break;
        // A kind without a page empties the grid, so no properties of the previous layer remain.
        default: effectGrid.RemoveAll(); break;
        }
    });
}

void BuildPanelPrivate::RebuildColorGrid(int propertyIndex)
{
    rebuild(*this, colorGrid, lastColorGridKind, propertyIndex, __LINE__, [&] {
        // The convert kind shows a pair of source and target colours; the kinds from EffectLine to
        // EffectTexture show a colour with its expansion. Anything else leaves the grid empty.
        if (currentKind == Property::EffectConvert)
            ShowConvertEntry();
        else if (currentKind >= Property::EffectLine && currentKind <= Property::EffectTexture)
            ShowLimitEntry();
        else
            colorGrid.RemoveAll();
    });
}

// ------------------------------------------------------- effect grid

namespace {

using KindTest = bool (Property::BuildSection::*)(int) const;

// The tests of kinds 1 to 6: one selected layer row, settings, the kind,
// and the row's check box.
bool showsEffect(const BuildPanelPrivate& d, KindTest test)
{
    const Property::BuildSection* s = d.data ? d.data->section() : nullptr;
    // hasSelectedSettings comes first because it covers a null data. With no layer or several
    // layers selected the count is not 1, and the page stays empty.
    return selectedCount(d.layerList) == 1 && hasSelectedSettings(d.data) && s && (s->*test)(d.currentLayerRow) &&
           s->isSelectEffectOK(d.currentLayerRow);
}

} // namespace

void BuildPanelPrivate::ShowConvertEffect()
{
    effectGrid.RemoveAll();
    const Property::BuildSection* s = data ? data->section() : nullptr;
    // Unlike showsEffect, this asks neither for a single selected layer nor for the row's check
    // box. Noise is the one section shown here, as in the edit chain, which goes from Convert
    // straight to Noise.
    if (!hasSelectedSettings(data) || !s || !s->isConvertEffect(currentLayerRow))
        return;
    AddNoiseSection(data->IsEditable());
}

void BuildPanelPrivate::ShowLineEffect()
{
    effectGrid.RemoveAll();
    // A line layer shows the same page as a noise layer. ShowNoiseEffect clears the grid again and
    // applies its own test, so the row has to pass both.
    if (showsEffect(*this, &Property::BuildSection::isLineEffect))
        ShowNoiseEffect();
}

void BuildPanelPrivate::ShowGaussianEffect()
{
    effectGrid.RemoveAll();
    if (!showsEffect(*this, &Property::BuildSection::isGaussianEffect))
        return;
    // Read once, so that all sections of the page agree on whether they can be edited. The order
    // of the calls below sets the property indices on which the kept view relies.
    const bool editable = data->IsEditable();
    AddSourceSection(editable);
    AddGaussianSection(editable);
    AddGradientSection(editable);
    AddNoiseSection(editable);
    AddOutputRangeSection(editable);
}

void BuildPanelPrivate::ShowMotionBlurEffect()
{
    effectGrid.RemoveAll();
    if (!showsEffect(*this, &Property::BuildSection::isMotionBlurEffect))
        return;
    const bool editable = data->IsEditable();
    AddSourceSection(editable);
    AddMotionBlurSection(editable);
    AddGradientSection(editable);
    AddNoiseSection(editable);
    AddOutputRangeSection(editable);
}

void BuildPanelPrivate::ShowGradientEffect()
{
    effectGrid.RemoveAll();
    if (!showsEffect(*this, &Property::BuildSection::isGradientEffect))
        return;
    const bool editable = data->IsEditable();
    AddSourceSection(editable);
    AddGradientSection(editable);
    AddNoiseSection(editable);
    AddOutputRangeSection(editable);
}

void BuildPanelPrivate::ShowNoiseEffect()
{
    effectGrid.RemoveAll();
    if (!showsEffect(*this, &Property::BuildSection::isNoiseEffect))
        return;
    const bool editable = data->IsEditable();
    AddSourceSection(editable);
    AddNoiseSection(editable);
    AddOutputRangeSection(editable);
}

void BuildPanelPrivate::ShowTextureEffect()
{
    effectGrid.RemoveAll();
    if (!showsEffect(*this, &Property::BuildSection::isTextureEffect))
        return;
    // The stored path is turned into a file by TextureFile before the test, the same way a newly
    // entered path is tested.
    AddTextureSection(data->IsEditable(), IsTextureReadable(data->TextureFile(data->TexturePath(currentLayerRow))));
}

namespace {

CMFCPropertyGridProperty* makeSwitch(const BuildPanelPrivate& d, unsigned caption, unsigned description, bool on,
                                     std::uintptr_t data, bool editable)
{
    // An editable switch holds a bool, which toggle reads back on an edit. A read-only one holds
    // the true or false text instead, so it is shown as plain text.
    if (editable)
        return new CMFCPropertyGridProperty(text(caption), QVariant(on), text(description), data);
    auto* p =
        new CMFCPropertyGridProperty(text(caption), QVariant(on ? d.trueText : d.falseText), text(description), data);
    p->AllowEdit(false);
    return p;
}

} // namespace

void BuildPanelPrivate::AddSourceSection(bool editable)
{
    const Property::BuildSection& s = *data->section();
    const int i = currentLayerRow;
    const QString suffix = text(13323);
    // Decides the form of the section. When true, the colour can be replaced by a second one, and
    // the expansion is shown at the end; otherwise there is at most one colour group and no
    // expansion.
    const bool fromPaint = s.isSelectEffectUseDstColor(i);
    if (fromPaint) {
        AddColorGroup(effectGrid, s.selectEffectColor(i), text(13330), text(13331), suffix, 1, editable);
        // The second colour group exists only while the switch is on. Turning it on therefore
        // moves all later properties down by one index.
        const bool replace = s.canSelectEffectDstColor(i);
        effectGrid.AddProperty(makeSwitch(*this, 13332, 13333, replace, 5, editable));
        if (replace)
            AddColorGroup(effectGrid, s.selectEffectDstColor(i), text(13334), text(13335), suffix, 6, editable);
    } else if (s.effectParamID(i) != Property::EffectTexture || s.isTextureEffectAlpha(i)) {
        // Reached for every kind but the texture, and for a texture only with its alpha switch on.
        // A texture without alpha shows no colour here.
        AddColorGroup(effectGrid, s.selectEffectColor(i), text(13328), text(13329), suffix, 1, editable);
    }
    effectGrid.AddProperty(number(13336, 13337, s.selectEffectOpacity(i), 10, editable, digitFilter));
    if (fromPaint)
        effectGrid.AddProperty(number(13338, 13339, s.selectEffectExpand(i), 11, editable, signedDigitFilter));
}

void BuildPanelPrivate::AddGaussianSection(bool editable)
{
    effectGrid.AddProperty(
        number(13392, 13393, data->section()->gaussianEffectRadius(currentLayerRow), 35, editable, digitFilter));
}

void BuildPanelPrivate::AddMotionBlurSection(bool editable)
{
    const Property::BuildSection& s = *data->section();
    const int i = currentLayerRow;
    effectGrid.AddProperty(number(13398, 13399, s.motionBlurEffectDim(i), 36, editable, digitFilter));
    effectGrid.AddProperty(number(13400, 13401, s.motionBlurEffectAngle(i), 37, editable, signedDigitFilter));
    effectGrid.AddProperty(makeSwitch(*this, 13402, 13403, s.isMotionBlurEffectUnidirectional(i), 38, editable));
}

void BuildPanelPrivate::AddGradientSection(bool editable)
{
    const Property::BuildSection& s = *data->section();
    const int i = currentLayerRow;
    // A gradient layer has no switch for its gradient, since the gradient is the effect itself.
    // For other kinds the switch stays visible when off, or it could not be turned on again.
    if (s.effectParamID(i) != Property::EffectGradient)
        effectGrid.AddProperty(makeSwitch(*this, 13342, 13343, s.hasGradientEffect(i), 28, editable));
    if (!s.hasGradientEffect(i))
        return;
    auto* group = new CMFCPropertyGridProperty(text(13376), 29, true);
    group->SetDescription(text(13377));
    group->AllowEdit(false);
    group->AddSubItem(number(13378, 13379, s.gradientEffectAngle(i), 30, editable, signedDigitFilter));
    // The separate switch, number 32, appears only while the area start is on. The numbers stay
    // fixed whichever rows are shown, so edits do not depend on a row's position.
    const bool areaStart = s.isGradientEffectAreaStart(i);
    group->AddSubItem(makeSwitch(*this, 13382, 13383, areaStart, 31, editable));
    if (areaStart)
        group->AddSubItem(makeSwitch(*this, 13384, 13385, s.isGradientEffectAreaSeparate(i), 32, editable));
    group->AddSubItem(number(13380, 13381, s.gradientEffectAreaMin(i), 33, editable, digitFilter));
    group->AddSubItem(number(13386, 13387, s.gradientEffectAreaLast(i), 34, editable, digitFilter));
    effectGrid.AddProperty(group);
}

void BuildPanelPrivate::AddNoiseSection(bool editable)
{
    const Property::BuildSection& s = *data->section();
    const int i = currentLayerRow;
    // Works as in the gradient section: the switch is left out for a noise layer, and the group
    // follows only while noise is on.
    if (s.effectParamID(i) != Property::EffectNoise)
        effectGrid.AddProperty(makeSwitch(*this, 13340, 13341, s.hasNoiseEffect(i), 24, editable));
    if (!s.hasNoiseEffect(i))
        return;
    auto* group = new CMFCPropertyGridProperty(text(13368), 25, true);
    group->SetDescription(text(13369));
    group->AllowEdit(false);
    group->AddSubItem(number(13370, 13371, s.noiseEffectRange(i), 26, editable, digitFilter));
    int channel = s.noiseEffectChannel(i);
    // The bounds are those of an edit of number 27, which takes 0 to 4. A stored 7 is shown as 0
    // and written back as 0 during the refresh, not by a user's edit.
    if (channel < 0 || channel > 4) {
        // A channel the build does not know is taken as 0, in the file too.
        channel = 0;
        data->SetNoiseChannel(i, channel);
    }
    group->AddSubItem(number(13372, 13373, channel, 27, editable, digitFilter));
    effectGrid.AddProperty(group);
}

void BuildPanelPrivate::AddOutputRangeSection(bool editable)
{
    const Property::BuildSection& s = *data->section();
    const int i = currentLayerRow;
    // Both switches depend on this one test, so they appear together or not at all.
    if (!s.isSelectEffectUseHasSelect(i))
        return;
    effectGrid.AddProperty(makeSwitch(*this, 13344, 13345, s.hasSelectEffect(i), 12, editable));
    effectGrid.AddProperty(makeSwitch(*this, 13346, 13347, s.isSelectEffectBG(i), 13, editable));
}

void BuildPanelPrivate::AddTextureSection(bool editable, bool readable)
{
    const Property::BuildSection& s = *data->section();
    const int i = currentLayerRow;
    auto* file = new PropertyGridFileProperty(text(13408), true, data->TexturePath(i).toQString(), QString(), QString(),
                                              text(13409), 39);
    // Applies to the path alone. It is added before the readability test below, so a wrong path
    // can still be replaced.
    file->Enable(editable);
    effectGrid.AddProperty(file);
    // With an unreadable image the page ends after a message. The message has the number 0, which
    // no link of the edit chain owns.
    if (!readable) {
        auto* message = new CMFCPropertyGridProperty(text(IDS_IMAGE_UNREADABLE), QVariant(QString()),
                                                     text(IDS_IMAGE_FORMAT_FOR_COLOR_PANE), 0);
        message->AllowEdit(false);
        effectGrid.AddProperty(message);
        return;
    }
    effectGrid.AddProperty(makeSwitch(*this, 13412, 13413, s.isTextureEffectAlpha(i), 40, editable));
    AddSourceSection(editable);
    effectGrid.AddProperty(makeSwitch(*this, 13414, 13415, s.isTextureEffectAreaSelect(i), 41, editable));
    const int pos = int(s.textureEffectPos(i));
    // pos indexes alignmentNames. A stored position outside the list leaves the choice out, while
    // the sections after it are still added.
    if (pos >= 0 && pos < int(alignmentNames.size())) {
        auto* choice =
            new CMFCPropertyGridProperty(text(13424), QVariant(alignmentNames[std::size_t(pos)]), text(13425), 42);
        // The names are offered only when the file may be changed. An edit finds the position
        // again by comparing names, so these must be the same strings.
        if (editable)
            for (const QString& name : alignmentNames)
                choice->AddOption(name);
        // Not editable even when the file is: the value is meant to come from the options and not
        // from typing.
        choice->AllowEdit(false);
        effectGrid.AddProperty(choice);
    }
    AddGradientSection(editable);
    AddNoiseSection(editable);
    AddOutputRangeSection(editable);
}

void BuildPanelPrivate::AddColorGroup(CMFCPropertyGridCtrl& grid, SIMD::Bgr24u color, const QString& caption,
                                      const QString& description, const QString& suffix, std::uintptr_t base,
                                      bool editable)
{
    // The heading takes base, and the three parts take the numbers after it. Base 1 gives 2, 3 and
    // 4 for red, green and blue; callers must keep those three free.
    auto* group = new CMFCPropertyGridProperty(caption, base, true);
    group->SetDescription(description);
    group->AllowEdit(false);
    static const char* const names[3] = {"Red", "Green", "Blue"};
    for (int k = 0; k < 3; ++k) {
        const QString name = QString::fromLatin1(names[k]);
        // Red is the lowest byte. The value 0x332211 gives red 17, green 34 and blue 51.
        auto* p = new CMFCPropertyGridProperty(name, QVariant(int((color.value >> (8 * k)) & 0xFF)), name + suffix,
                                               base + 1 + std::uintptr_t(k));
        p->AllowEdit(editable);
        p->SetValidChars(digitFilter);
        group->AddSubItem(p);
    }
    grid.AddProperty(group);
}

// ------------------------------------------------------- colour grid

void BuildPanelPrivate::ShowConvertEntry()
{
    colorGrid.RemoveAll();
    const Property::BuildSection* s = data ? data->section() : nullptr;
    const int i = currentLayerRow, j = currentColorRow;
    // Needs exactly one selected colour, as the grid describes a single entry. The entry must also
    // pass its own test, the same one an edit makes before it changes anything.
    if (selectedCount(colorList) != 1 || !hasSelectedSettings(data) || !s || !s->isConvertEffect(i) ||
        !s->isConvertEffectOK(i, j))
        return;
    const bool editable = data->IsEditable();
    const QString suffix = text(13323);
    // Base 15 gives the numbers 16 to 18 and base 19 gives 20 to 22. With 23 for the opacity they
    // fill the setter table of the colour edits.
    AddColorGroup(colorGrid, s->convertEffectSrcColor(i, j), text(13360), text(13361), suffix, 15, editable);
    AddColorGroup(colorGrid, s->convertEffectDstColor(i, j), text(13362), text(13363), suffix, 19, editable);
    colorGrid.AddProperty(number(13364, 13365, s->convertEffectDstOpacity(i, j), 23, editable, digitFilter));
}

void BuildPanelPrivate::ShowLimitEntry()
{
    colorGrid.RemoveAll();
    const Property::BuildSection* s = data ? data->section() : nullptr;
    const int i = currentLayerRow, j = currentColorRow;
    if (selectedCount(colorList) != 1 || !hasSelectedSettings(data) || !s || !s->isSelectEffect(i) ||
        !s->isSelectEffectOK(i, j))
        return;
    const bool editable = data->IsEditable();
    // The numbers 1 to 4 and 11 are also used in the effect grid. The grid's id keeps them apart:
    // from here they change colour entry j and not the layer's own values.
    AddColorGroup(colorGrid, s->selectEffectColor(i, j), text(13348), text(13349), text(13323), 1, editable);
    colorGrid.AddProperty(number(13350, 13351, s->selectEffectExpand(i, j), 11, editable, signedDigitFilter));
}

// ------------------------------------------------------- view state

int BuildPanelPrivate::CurrentPropertyIndex(const CMFCPropertyGridCtrl& grid)
{
    // Returns the place of the selected property among the top-level ones. A grid without a
    // widget, no selection, or a selected property inside a group gives -1.
    const CMFCPropertyGridProperty* current = grid.widget() ? grid.GetCurSel() : nullptr;
    if (!current)
        return -1;
    for (int i = 0; i < grid.GetPropertyCount(); ++i)
        if (grid.GetProperty(i) == current)
            return i;
    return -1;
}

GridViewState BuildPanelPrivate::CaptureGridState(const CMFCPropertyGridCtrl& grid) const
{
    // Only indices are kept, never pointers, because the properties are removed and created anew
    // during the rebuild.
    GridViewState state;
    state.scrollPosition = grid.GetScrollPos();
    state.currentProperty = CurrentPropertyIndex(grid);
    for (int i = 0; i < grid.GetPropertyCount(); ++i) {
        const CMFCPropertyGridProperty* p = grid.GetProperty(i);
        if (!p->IsGroup() || !p->IsExpanded())
            continue;
        state.expandedGroups.push_back(i);
        // A selection inside a group is not found by CurrentPropertyIndex, so the expanded groups
        // are searched for it. The first hit replaces the property index and stops further
        // searching, while the outer loop goes on collecting expanded groups.
        for (int k = 0; state.currentSubItem == -1 && k < p->GetSubItemsCount(); ++k)
            if (p->GetSubItem(k)->IsSelected()) {
                state.currentProperty = i;
                state.currentSubItem = k;
            }
    }
    return state;
}

void BuildPanelPrivate::RestoreGridState(const GridViewState& state, CMFCPropertyGridCtrl& grid)
{
    const int count = grid.GetPropertyCount();
    if (count == 0)
        return;
    // Groups are expanded before selecting and scrolling, since both may aim at a row inside one.
    // The rebuilt grid can have fewer or other rows, so an index past the end or on a plain
    // property is skipped.
    for (int i : state.expandedGroups)
        if (i >= 0 && i < count && grid.GetProperty(i)->IsGroup())
            grid.GetProperty(i)->Expand(true);
    CMFCPropertyGridProperty* owner = grid.GetProperty(state.currentProperty);
    CMFCPropertyGridProperty* sub =
        owner && state.currentSubItem != -1 ? owner->GetSubItem(state.currentSubItem) : nullptr;
    // Falls back in steps: the property inside the group, then the top-level property, then the
    // first one. The count test above guarantees that a first one exists.
    if (sub)
        grid.SetCurSel(sub, true);
    else
        grid.SetCurSel(owner ? owner : grid.GetProperty(0), false);
    // Comes last because selecting a property may move the view.
    ScrollGridTo(grid, state.scrollPosition);
}

// Reaches a scroll position indirectly, by making one property after another visible from the top
// and comparing the position after each. If none matches, the grid stays where the last step left
// it. Zero or less needs no scrolling.
void BuildPanelPrivate::ScrollGridTo(CMFCPropertyGridCtrl& grid, int position)
{
    if (position <= 0)
        return;
    for (int i = 0; i < grid.GetPropertyCount(); ++i) {
        CMFCPropertyGridProperty* p = grid.GetProperty(i);
        grid.EnsureVisible(p, false);
        if (grid.GetScrollPos() == position)
            return;
        // Properties inside a collapsed group have no visible row to scroll to, so only expanded
        // groups are entered.
        if (!p->IsGroup() || !p->IsExpanded())
            continue;
        for (int k = 0; k < p->GetSubItemsCount(); ++k) {
            grid.EnsureVisible(p->GetSubItem(k), false);
            if (grid.GetScrollPos() == position)
                return;
        }
    }
}

// Switches drawing of the grid and its scroll bar in opposite orders: the bar is stopped before
// the grid and released after it, so it stays still for the whole rebuild. A missing bar is
// skipped. Each call with false needs a later one with true.
void BuildPanelPrivate::SetGridRedraw(CMFCPropertyGridCtrl& grid, bool on)
{
    QScrollBar* bar = grid.verticalScrollBar();
    if (on) {
        grid.SetRedraw(true);
        if (bar)
            bar->setUpdatesEnabled(true);
    } else {
        if (bar)
            bar->setUpdatesEnabled(false);
        grid.SetRedraw(false);
    }
}

} // namespace Kestrova
