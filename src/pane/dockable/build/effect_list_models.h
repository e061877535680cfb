// The adapters between the build pane's two colour lists and the selected
// build settings section. LayerInterface lists the section's effects in
// stacking order (the paint layer first, fixed); SelectInterface the
// colours that limit one effect (kinds 1 to 6) to a range; ConvertInterface
// the colour conversions of the paint layer. Every change goes through the
// pane's data and is refused (false, -1 or nothing) unless the selected
// file belongs to the cut's latest take and a section is loaded; getters
// keep answering either way. The two colour-list adapters work on the
// effect whose row they were given (effectIndex, -1 none).
#pragma once

#include "lib/list/color_list_ctrl.h"

#include <QString>

#include <array>

namespace Kestrova {

class BuildPanel;
class BuildPanelData;

// The window colour, as a colour cell shows it (no flag byte).
SIMD::Bgr24u WindowColor();

class LayerInterface : public ColorListCtrl::Interface {
public:
    // owner: asked for the effect kind that add and insert make and for
    // the snapshots around edits; null makes gaussian blurs and records
    // nothing.
    LayerInterface(BuildPanel* owner, BuildPanelData* data);

    QString GetTableTitle() const override;
    int GetTileDivisor() const override { return 1; }
    bool IsRowTextDimmed(const int& row) const override;
    bool IsEditable() const override;
    bool CanSwapRows(const int& a, const int& b) const override;
    bool CanReorder() const override { return true; }
    bool HasDestinationColor(const int& row) const override;
    int GetRowCount() const override;
    bool HasCheckBox(const int& row) const override;
    bool IsChecked(const int& row) const override;
    SIMD::Bgr24u GetSourceColor(const int& row) const override;
    SIMD::Bgr24u GetDestinationColor(const int& row) const override;
    QString GetSourceColorName(const int& row, const SIMD::Bgr24u& colour) const override;
    void SetChecked(const int& row, const bool& state) override;
    bool SetSourceColor(const int& row, const SIMD::Bgr24u& colour) override;
    bool SetDestinationColor(const int& row, const SIMD::Bgr24u& colour) override;
    bool SwapRows(const int& a, const int& b) override;
    int AddRowWithColor(const SIMD::Bgr24u& colour, const bool& checked) override;
    void AppendRows(const int& count) override;
    void InsertRow(const int& row) override;
    void DeleteRow(const int& row) override;
    void NotifyEdit(const bool& after) override;

    // The check of a row of kind 1 to 6 through the guarded setter; false
    // for other kinds and refused changes.
    bool SetRowChecked(int row, bool state);

private:
    int kindOf(int row) const;
    int addKind() const;
    bool textureUsesColor(int row) const;

    BuildPanel* owner_;
    BuildPanelData* data_;
    QString paintCaption_;
    std::array<QString, 6> prefixes_; // kinds 1 to 6: caption + " : "
};

// The colour list of one effect's rows, the effect given by effectIndex
// (-1 none). Rows names the section's calls for its kind of row, the title
// and whether a row has a destination colour; the two kinds are defined
// and instantiated with the members.
template <class Rows>
class EffectRowInterface : public ColorListCtrl::Interface {
public:
    EffectRowInterface(BuildPanel* owner, BuildPanelData* data) : owner_(owner), data_(data) {}

    QString GetTableTitle() const override;
    int GetTileDivisor() const override { return 1; }
    bool IsEditable() const override;
    bool CanSwapRows(const int& a, const int& b) const override;
    bool CanReorder() const override { return true; }
    bool HasDestinationColor(const int& row) const override;
    int GetRowCount() const override;
    bool IsRowValid(const int& row) const override;
    bool HasCheckBox(const int& row) const override;
    bool IsChecked(const int& row) const override;
    int FindSourceColor(const SIMD::Bgr24u& colour) const override;
    SIMD::Bgr24u GetSourceColor(const int& row) const override;
    SIMD::Bgr24u GetDestinationColor(const int& row) const override;
    void SetChecked(const int& row, const bool& state) override;
    bool SetSourceColor(const int& row, const SIMD::Bgr24u& colour) override;
    bool SetDestinationColor(const int& row, const SIMD::Bgr24u& colour) override;
    bool SwapRows(const int& a, const int& b) override;
    int AddRowWithColor(const SIMD::Bgr24u& colour, const bool& checked) override;
    void AppendRows(const int& count) override;
    void InsertRow(const int& row) override;
    void DeleteRow(const int& row) override;
    void NotifyEdit(const bool& after) override;

    bool SetRowChecked(int row, bool state);

    int effectIndex = -1;

private:
    BuildPanel* owner_;
    BuildPanelData* data_;
};

struct SelectRows;
struct ConvertRows;
extern template class EffectRowInterface<SelectRows>;
extern template class EffectRowInterface<ConvertRows>;

// The colours that limit one effect to a range: a source colour a row.
using SelectInterface = EffectRowInterface<SelectRows>;
// The colour conversions of the paint layer: a source and a destination.
using ConvertInterface = EffectRowInterface<ConvertRows>;

} // namespace Kestrova
