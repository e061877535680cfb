// The build pane's refresh from its data, the current rows of its two
// lists, the edit commit with its snapshots and the delayed save.
#include "pane/dockable/build/build_panel.h"

#include "common/error/ladder.h"
#include "dialog/build/build_options.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel_private.h"

#include <QAbstractItemView>
#include <QWidget>

namespace Kestrova {

namespace {

// Every ladder box in this file reports this name with the line passed to site(), so the
// site(__LINE__) call has to stand in the method it describes.
constexpr const char* sourceName = "src\\pane\\dockable\\build\\BuildPanel";

ErrorSite site(int line) { return ErrorSite{sourceName, line, QString(), QString()}; }

// True only with data, options and a selected settings file. Once it holds, the code behind it
// uses data and data->options() without testing them again.
bool hasSelectedSettings(const BuildPanelData* data)
{
    return data && data->options() && data->options()->HasSelectedSettings();
}

// Keeps the row numbers and drops the state stored with each. An empty selection gives an empty
// set.
BuildPanelData::Selection keysOf(const ColorListSelection& rows)
{
    BuildPanelData::Selection keys;
    for (const auto& [row, state] : rows)
        keys.insert(row);
    return keys;
}

// The one selected row, or -1 with none or several.
int singleSelectedRow(const ColorListCtrl& list)
{
    if (list.GetItemCount() == 0 || list.GetSelectedCount() != 1)
        return -1;
    // The item's position in the list need not be the row of the model. The row is kept as item
    // data, so it is read from there, and selectRow searches by it in the same way.
    const int item = list.GetNextItem(-1, LVNI_SELECTED);
    return item < 0 ? -1 : int(list.GetItemData(item));
}

void selectRow(ColorListCtrl& list, int row)
{
    // Stops at the first item that carries the row. When no item does, the list stays as it is,
    // without a selection.
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (int(list.GetItemData(i)) == row) {
            list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            list.EnsureVisible(i, false);
            return;
        }
}

// A list that lost its selection gets the remembered row again, or row 0
// when the remembered row lies past the end.
void giveBackSelection(ColorListCtrl& list, int& remembered)
{
    if (list.GetSelectedCount() != 0 || list.GetItemCount() == 0)
        return;
    // The limit is the model's row count when a model is attached, because remembered is a model
    // row and not an item position. With 3 rows, a remembered 5 becomes 0 and row 0 is selected,
    // while a remembered 2 is kept.
    const int rows = list.dataInterface ? list.dataInterface->GetRowCount() : list.GetItemCount();
    if (remembered >= rows)
        remembered = 0;
    selectRow(list, remembered);
}

} // namespace

// ------------------------------------------------------------ refresh

void BuildPanelPrivate::RefreshAll(const ColorListSelection& layers, const ColorListSelection& colors,
                                   int effectGridIndex, int colorGridIndex)
{
    // The order matters. The layer list comes first, then the current layer row, because the
    // effect grid and the colour list depend on the layer that is current. The colour list and its
    // current row follow in the same way before the colour grid is built.
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (hasSelectedSettings(data)) {
            UpdateTitleLabel();
            FillSettingsCombo();
            UpdateTargetLabel();
            UpdateKindCombo();
            ReloadLayerList(layers);
            // The wanted rows may be gone after the reload. A list with items then falls back to
            // row 0, and the remembered row follows, so that a later giveBackSelection does not
            // return to the old one.
            if (layerList.GetSelectedCount() == 0 && layerList.GetItemCount() > 0) {
                rememberedLayerRow = 0;
                selectRow(layerList, 0);
            }
            // Sets currentLayerRow and currentKind, which ReloadColorList reads to choose its
            // model. Done later, the colour list would show the entries of the layer that was
            // current before.
            UpdateCurrentLayerRow();
            RebuildEffectGrid(effectGridIndex);
            ReloadColorList(colors);
            if (colorList.GetSelectedCount() == 0 && colorList.GetItemCount() > 0) {
                rememberedColorRow = 0;
                selectRow(colorList, 0);
            }
            UpdateCurrentColorRow();
            RebuildColorGrid(colorGridIndex);
        }
        // Runs without selected settings too, so the blocks are laid out even when nothing was
        // filled.
        RecalcLayout();
        if (data && data->options() && data->options()->SettingsVersionDiffers())
            RestartTimer(BuildPanelTimer::RewriteVersions, 1000);
    });
}

void BuildPanelPrivate::RefreshKeepingSelection()
{
    RefreshAll(layerList.GetItemsByState(LVIS_SELECTED), colorList.GetItemsByState(LVIS_SELECTED), -1, -1);
}

void BuildPanelPrivate::FillSettingsCombo()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        settingsCombo.ResetContent();
        settingsCombo.EnableWindow(true);
        // The entries are added in the order of settingsPaths(), because selectedIndex() is used
        // as the position in the combo below.
        for (const fos::wpath_class& path : data->settingsPaths()) {
            QString text = path.filename().toQString();
            if (!data->IsEditable(path))
                text += readOnlySuffixText;
            settingsCombo.AddString(text);
        }
        if (settingsCombo.GetCount() > 0)
            settingsCombo.SetCurSel(data->selectedIndex());
    });
}

void BuildPanelPrivate::UpdateTargetLabel()
{
    QString text;
    BuildOptions::FolderSet targets;
    // Needs data and options to exist, since neither is tested here; RefreshAll calls it only
    // after hasSelectedSettings. With no section path or no targets the label shows the prefix
    // alone.
    if (!data->sectionPath().empty() && data->options()->GetTargets(targets, data->sectionPath()))
        for (const auto& target : targets) {
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += target.toQString();
        }
    targetLabel.SetWindowText(targetPrefixText + text);
    targetLabel.Invalidate(true);
}

void BuildPanelPrivate::UpdateKindCombo()
{
    RunInErrorLadderBox(site(__LINE__), [&] { kindCombo.EnableWindow(true); });
}

void BuildPanelPrivate::ReloadLayerList(const ColorListSelection& layers)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!hasSelectedSettings(data)) {
            layerList.DeleteAllItems();
            return;
        }
        // A list that starts to show another file leaves the bucket mode.
        const fos::upper_less less;
        // Two paths count as the same file when neither sorts before the other under upper_less.
        // Only a real change of file resets the mode, so reloading the same file keeps it.
        if (less(data->sectionPath(), lastSettingsPath) || less(lastSettingsPath, data->sectionPath())) {
            lastSettingsPath = data->sectionPath();
            layerList.bucketMode = false;
        }
        layerList.Reload(layers);
    });
}

void BuildPanelPrivate::ReloadLayerListKeepingSelection() { ReloadLayerList(layerList.GetItemsByState(LVIS_SELECTED)); }

void BuildPanelPrivate::ReloadColorList(const ColorListSelection& colors)
{
    // Chooses the model by the kind of the current layer: kind 0 shows the conversions, kinds 1 to
    // 6 show the select entries if the section has them for that layer. Any other case falls
    // through to the end, where the list is emptied.
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (hasSelectedSettings(data)) {
            // A list that starts to show another kind of entries leaves the
            // bucket mode.
            if (currentKind != lastColorListKind) {
                lastColorListKind = currentKind;
                colorList.bucketMode = false;
            }
            ColorListCtrl::Interface* model = nullptr;
            if (currentKind == 0) {
                // The model answers for the layer in effectIndex, so this is set before Reload
                // asks it for rows.
                convertModel.effectIndex = currentLayerRow;
                colorListLabel.SetWindowText(convertLabelText);
                model = &convertModel;
            } else if (currentKind >= 1 && currentKind <= 6 && data->section() &&
                       data->section()->hasSelectEffect(currentLayerRow)) {
                selectModel.effectIndex = currentLayerRow;
                colorListLabel.SetWindowText(selectLabelText);
                model = &selectModel;
            }
            if (model) {
                colorList.dataInterface = model;
                // Kept from before FitTileSize, so that the layout is recalculated only when the
                // height did change.
                const int tile = colorList.tileHeight;
                colorList.FitTileSize();
                colorList.Reload(colors);
                // Tiles of a new height change the blocks' needs.
                if (colorList.tileHeight != tile)
                    RecalcLayout();
                return;
            }
        }
        // Both models are taken off their layer and the list loses its model before its items go,
        // so no row of the former layer stays reachable through the list.
        convertModel.effectIndex = -1;
        selectModel.effectIndex = -1;
        colorListLabel.SetWindowText(QString());
        colorList.dataInterface = nullptr;
        colorList.DeleteAllItems();
    });
}

void BuildPanelPrivate::ReloadColorListKeepingSelection() { ReloadColorList(colorList.GetItemsByState(LVIS_SELECTED)); }

// ------------------------------------------------------- current rows

void BuildPanelPrivate::UpdateCurrentLayerRow()
{
    // With none or several layers selected currentLayerRow is -1, but rememberedLayerRow keeps the
    // last single row for giveBackSelection. If the body fails, the kind is set to EffectNone, so
    // that ReloadColorList does not pick a model from a stale kind.
    if (!RunInErrorLadderBox(site(__LINE__), [&] {
            currentLayerRow = singleSelectedRow(layerList);
            if (currentLayerRow >= 0)
                rememberedLayerRow = currentLayerRow;
            currentKind = data && data->section() ? int(data->section()->effectParamID(currentLayerRow))
                                                  : int(Property::EffectNone);
        }))
        currentKind = Property::EffectNone;
}

void BuildPanelPrivate::UpdateCurrentColorRow()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        currentColorRow = singleSelectedRow(colorList);
        if (currentColorRow >= 0)
            rememberedColorRow = currentColorRow;
    });
}

void BuildPanelPrivate::RefreshLayerList(bool keepSelection)
{
    // The selection is given back before the current row is read; in the other order the grid and
    // the colour list would be built for row -1.
    if (keepSelection)
        giveBackSelection(layerList, rememberedLayerRow);
    UpdateCurrentLayerRow();
    RebuildEffectGrid(-1);
    // Reloads the colour list for the new layer with the rows selected until now, then lets
    // RefreshColorList settle its current row, its grid and the layout.
    ReloadColorList(colorList.GetItemsByState(LVIS_SELECTED));
    RefreshColorList(keepSelection);
}

void BuildPanelPrivate::RefreshColorList(bool keepSelection)
{
    if (keepSelection)
        giveBackSelection(colorList, rememberedColorRow);
    UpdateCurrentColorRow();
    RebuildColorGrid(-1);
    RecalcLayout();
}

void BuildPanelPrivate::UpdateTitleLabel()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!colorSwatch)
            return;
        colorSwatch->SetLabel(hasSelectedSettings(data) ? data->options()->cut().dir().filename().toQString()
                                                        : QString());
    });
}

// ------------------------------------------------------------ commit

void BuildPanelPrivate::SaveNow(bool force)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The timer and the flag are cleared before the write, so a direct save also cancels the
        // delayed one.
        owner->KillTimer(BuildPanelTimer::Save);
        savePending = false;
        if (data && data->options())
            data->options()->Save(force);
    });
}

void BuildPanel::RecordSnapshot(bool changed)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        BuildPanelData* data = d_->data;
        if (!data)
            return;
        // The snapshot carries the selected rows of both lists and the current property of both
        // grids next to the data's own state, and passes changed on to tell the state after an
        // edit from the one before it.
        data->PushSnapshot(keysOf(d_->layerList.GetItemsByState(LVIS_SELECTED)),
                           keysOf(d_->colorList.GetItemsByState(LVIS_SELECTED)),
                           BuildPanelPrivate::CurrentPropertyIndex(d_->effectGrid),
                           BuildPanelPrivate::CurrentPropertyIndex(d_->colorGrid), changed);
        // Each recorded change restarts the save timer, so a run of quick edits is written once,
        // after the last of them.
        if (changed)
            d_->RestartTimer(BuildPanelTimer::Save, 5000);
    });
}

bool BuildPanel::CommitEdit(const std::function<bool()>& setter)
{
    // The state before the edit has to be recorded before the setter touches the data. A setter
    // that returns false ends the commit there: no second snapshot is taken and no save is
    // started.
    RecordSnapshot(false);
    if (!setter())
        return false;
    RecordSnapshot(true);
    return true;
}

void BuildPanel::ReloadSettings()
{
    // The reload reads every settings file afresh: a change still waiting
    // for its delayed save is written first, or it would be lost.
    if (d_->savePending)
        d_->SaveNow(false);
    // Reload and refresh share one box, so a reload that fails also skips the refresh. Without
    // data only the refresh runs, and it passes over everything but the layout.
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (BuildPanelData* data = d_->data)
            data->Reload(data->sectionPath());
        d_->RefreshKeepingSelection();
    });
}

} // namespace Kestrova
