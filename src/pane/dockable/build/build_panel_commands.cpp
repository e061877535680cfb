// The build pane's commands: the two settings dialogs, undo and redo of
// whole snapshots, the list commands of the layer and colour lists, the
// hand-over of build-and-open to the application, and the description
// area of the grids. List commands restart the list's refresh and the
// delayed save even when the list changed nothing.
#include "pane/dockable/build/build_panel.h"

#include "afx/cmd/cmd_ui.h"
#include "common/error/ladder.h"
#include "dialog/build/build_options.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/build/build_panel_settings.h"
#include "pane/dockable/cut/cutpanel.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

// Carries out the pane's commands and, through the paired update handlers, sets the state of their
// items. Work that can fail runs inside RunInErrorLadderBox, with the handler's own line as the
// error site. The dialogs save and record a step before they open, then refresh the pane. Undo and
// redo share restoreStep, and the list commands share listCommand, which leaves refresh and save
// to timers. All handlers reach the lists, grids and settings through d_, whose data pointer may
// be null.
constexpr const char* sourceName = "src\\pane\\dockable\\build\\BuildPanel";

ErrorSite site(int line) { return ErrorSite{sourceName, line, QString(), QString()}; }

// Tests from the outside in, so a null data or null options ends the test before it is used.
// Either one counts as no selected settings, which disables the items that rely on this.
bool hasSelectedSettings(const BuildPanelData* data)
{
    return data && data->options() && data->options()->HasSelectedSettings();
}

// Gives each row the LVIS_SELECTED state and no focus bit. Rows {1, 3} become entries for 1 and 3,
// and an empty set gives an empty selection.
ColorListSelection selectionOf(const std::set<std::int32_t>& rows)
{
    ColorListSelection selection;
    for (std::int32_t row : rows)
        selection.emplace(row, LVIS_SELECTED);
    return selection;
}

} // namespace

// ------------------------------------------------------------ dialogs

void BuildPanel::OnOptionDialog()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!d_->data)
            return;
        // Earlier changes may still be waiting for the delayed save, so they are saved before the
        // dialog opens. The step recorded next is the state that undo can go back to.
        d_->SaveNow(false);
        RecordSnapshot(false);
        d_->data->OpenOptionDialog();
        d_->RefreshKeepingSelection();
        RecordSnapshot(true);
    });
}

void BuildPanel::OnUpdateOptionDialog(CCmdUI* cmdUI) { cmdUI->Enable(hasSelectedSettings(d_->data)); }

void BuildPanel::OnBasicSettings()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!d_->data)
            return;
        d_->SaveNow(false);
        RecordSnapshot(false);
        // A false return ends the command without a refresh or a second step. The options dialog
        // has no such test and is followed by both.
        if (!d_->data->EditBasicSettings())
            return;
        d_->RefreshKeepingSelection();
        RecordSnapshot(true);
    });
}

void BuildPanel::OnUpdateBasicSettings(CCmdUI* cmdUI) { cmdUI->Enable(hasSelectedSettings(d_->data)); }

// ------------------------------------------------------- undo and redo

namespace {

// Shared end of undo and redo. move fills in the rows to select in both lists and a property index
// for each grid; if it returns false, the pane stays as it is. On success the whole pane is
// refreshed with those selections, and the restored state goes to the delayed save like any other
// change.
template <class Move>
void restoreStep(BuildPanelPrivate& d, Move&& move)
{
    BuildPanelData::Selection layers, colors;
    // -1 means no property, as in CurrentPropertyIndex, and it remains when move sets no index.
    std::int32_t effectIndex = -1, colorIndex = -1;
    if (!move(layers, colors, effectIndex, colorIndex))
        return;
    d.RefreshAll(selectionOf(layers), selectionOf(colors), effectIndex, colorIndex);
    d.RestartTimer(BuildPanelTimer::Save, 5000);
}

} // namespace

void BuildPanel::OnUndo()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        BuildPanelData* data = d_->data;
        // CanUndo is tested here as well as in the update handler, so the command does not depend
        // on its item having been disabled in time.
        if (!data || !data->history().CanUndo())
            return;
        restoreStep(*d_,
                    [&](auto& layers, auto& colors, auto& e, auto& c) { return data->Undo(layers, colors, e, c); });
    });
}

void BuildPanel::OnUpdateUndo(CCmdUI* cmdUI) { cmdUI->Enable(d_->data && d_->data->history().CanUndo()); }

void BuildPanel::OnRedo()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        BuildPanelData* data = d_->data;
        if (!data || !data->history().CanRedo())
            return;
        restoreStep(*d_,
                    [&](auto& layers, auto& colors, auto& e, auto& c) { return data->Redo(layers, colors, e, c); });
    });
}

void BuildPanel::OnUpdateRedo(CCmdUI* cmdUI) { cmdUI->Enable(d_->data && d_->data->history().CanRedo()); }

// ------------------------------------------------------------ lists

namespace {

// A list command, then the list's refresh (10 ms) and the delayed save.
template <class Command>
void listCommand(BuildPanelPrivate& d, UINT_PTR refresh, Command&& command, int line)
{
    // line is the __LINE__ of the calling handler. Used in here, the macro would give the same
    // line for every list command.
    RunInErrorLadderBox(site(line), [&] {
        // The command comes first: if it throws, neither timer is restarted, so a failed command
        // leads to no refresh and no save from here.
        command();
        d.RestartTimer(refresh, 10);
        // Each command starts the 5000 ms wait anew, so several commands in quick succession end
        // in one save after the last of them.
        d.RestartTimer(BuildPanelTimer::Save, 5000);
    });
}

} // namespace

void BuildPanel::OnLayerAdd()
{
    listCommand(
        *d_, BuildPanelTimer::LayersChanged, [&] { d_->layerList.OnAddTable(); }, __LINE__);
}

void BuildPanel::OnUpdateLayerAdd(CCmdUI* cmdUI)
{
    if (hasSelectedSettings(d_->data))
        d_->layerList.OnUpdateAddTable(cmdUI);
    else
        cmdUI->Enable(false);
}

void BuildPanel::OnLayerDelete()
{
    // The paint layer stays.
    if (d_->currentKind == Property::EffectConvert)
        return;
    listCommand(
        *d_, BuildPanelTimer::LayersChanged, [&] { d_->layerList.OnDeleteSelectedTables(); }, __LINE__);
}

void BuildPanel::OnUpdateLayerDelete(CCmdUI* cmdUI)
{
    // The same test as in OnLayerDelete, so the item is disabled whenever the command would return
    // at once. For other kinds the list decides.
    if (d_->currentKind != Property::EffectConvert)
        d_->layerList.OnUpdateDeleteSelectedTables(cmdUI);
    else
        cmdUI->Enable(false);
}

void BuildPanel::OnLayerUp()
{
    listCommand(
        *d_, BuildPanelTimer::LayersChanged, [&] { d_->layerList.OnMoveTableUp(); }, __LINE__);
}

void BuildPanel::OnUpdateLayerUp(CCmdUI* cmdUI) { d_->layerList.OnUpdateMoveTableUp(cmdUI); }

void BuildPanel::OnLayerDown()
{
    listCommand(
        *d_, BuildPanelTimer::LayersChanged, [&] { d_->layerList.OnMoveTableDown(); }, __LINE__);
}

void BuildPanel::OnUpdateLayerDown(CCmdUI* cmdUI) { d_->layerList.OnUpdateMoveTableDown(cmdUI); }

void BuildPanel::OnLayerBucket()
{
    // Does not go through listCommand, so this handler itself starts neither the refresh nor the
    // save timer.
    RunInErrorLadderBox(site(__LINE__), [&] { d_->layerList.OnChangeColorBucket(); });
}

void BuildPanel::OnUpdateLayerBucket(CCmdUI* cmdUI)
{
    if (hasSelectedSettings(d_->data))
        d_->layerList.OnUpdateChangeColorBucket(cmdUI);
    else
        cmdUI->Enable(false);
}

void BuildPanel::OnColorAdd()
{
    listCommand(
        *d_, BuildPanelTimer::ColorsChanged, [&] { d_->colorList.OnAddTable(); }, __LINE__);
}

void BuildPanel::OnUpdateColorAdd(CCmdUI* cmdUI) { d_->colorList.OnUpdateAddTable(cmdUI); }

void BuildPanel::OnColorDelete()
{
    listCommand(
        *d_, BuildPanelTimer::ColorsChanged, [&] { d_->colorList.OnDeleteSelectedTables(); }, __LINE__);
}

void BuildPanel::OnUpdateColorDelete(CCmdUI* cmdUI) { d_->colorList.OnUpdateDeleteSelectedTables(cmdUI); }

void BuildPanel::OnColorUp()
{
    listCommand(
        *d_, BuildPanelTimer::ColorsChanged, [&] { d_->colorList.OnMoveTableUp(); }, __LINE__);
}

void BuildPanel::OnUpdateColorUp(CCmdUI* cmdUI) { d_->colorList.OnUpdateMoveTableUp(cmdUI); }

void BuildPanel::OnColorDown()
{
    listCommand(
        *d_, BuildPanelTimer::ColorsChanged, [&] { d_->colorList.OnMoveTableDown(); }, __LINE__);
}

void BuildPanel::OnUpdateColorDown(CCmdUI* cmdUI) { d_->colorList.OnUpdateMoveTableDown(cmdUI); }

void BuildPanel::OnColorBucket()
{
    RunInErrorLadderBox(site(__LINE__), [&] { d_->colorList.OnChangeColorBucket(); });
}

void BuildPanel::OnUpdateColorBucket(CCmdUI* cmdUI) { d_->colorList.OnUpdateChangeColorBucket(cmdUI); }

// ------------------------------------------------------- hand-overs

// ------------------------------------------------------- the cut's cels

void BuildPanel::OnCutPaneCelCommand(UINT id)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        CutPanel* cut = GetMainFrame() ? GetMainFrame()->GetCutPanel() : nullptr;
        if (!cut)
            return;
        // Any id other than the two build ids ends in OnDeleteCels. A further command routed here
        // needs its own branch before the last one.
        if (id == ID_BUILD_ALL)
            cut->OnBuildCels();
        else if (id == ID_BUILD_UPDATE_ALL)
            cut->OnUpdateCels();
        else
            cut->OnDeleteCels();
    });
}

void BuildPanel::OnUpdateCutPaneCelCommand(CCmdUI* cmdUI)
{
    // Before the main window exists the item keeps its state.
    CutPanel* cut = theApp.GetMainWnd() && GetMainFrame() ? GetMainFrame()->GetCutPanel() : nullptr;
    if (!cut)
        return;
    // Building and updating share one update handler of the cut pane; deleting has its own.
    if (cmdUI->m_nID == ID_BUILD_DELETE_CELS)
        cut->OnUpdateDeleteCels(cmdUI);
    else
        cut->OnUpdateBuildCels(cmdUI);
}

void BuildPanel::OnBuildAndOpenCel()
{
    RunInErrorLadderBox(site(__LINE__), [&] { theApp.OnBuildAndOpenCel(); });
}

void BuildPanel::OnUpdateBuildAndOpenCel(CCmdUI* cmdUI)
{
    // Before the main window exists the item keeps its state.
    if (theApp.GetMainWnd())
        theApp.OnUpdateBuildAndOpenCel(cmdUI);
}

// ------------------------------------------------------- description

void BuildPanel::OnToggleDescription()
{
    // shown refers to the stored setting itself. It is flipped before the grids are touched, so
    // the loop below reads the new value, and the setting changes even when no grid has a widget
    // yet.
    auto& shown = Property::buildPanelSection().descriptionShown;
    shown.set(!shown.get());
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Both grids are cast to their common base so that the braced list has one element type. A
        // grid without a widget is skipped.
        for (CMFCPropertyGridCtrl* grid :
             {static_cast<CMFCPropertyGridCtrl*>(&d_->effectGrid), static_cast<CMFCPropertyGridCtrl*>(&d_->colorGrid)})
            if (grid->widget())
                grid->EnableDescriptionArea(shown.get());
        // The grids' lines need another height with or without the notes.
        d_->RecalcLayout();
    });
}

void BuildPanel::OnUpdateToggleDescription(CCmdUI* cmdUI)
{
    // The item hides the description: checked while it is hidden.
    cmdUI->Enable(true);
    cmdUI->SetCheck(Property::buildPanelSection().descriptionShown.get() ? 0 : 1);
}

} // namespace Kestrova
