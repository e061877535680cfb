#include "pane/dockable/build/effect_list_models.h"

#include "common/strings/string_table.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel.h"

#include <QApplication>
#include <QPalette>

namespace Kestrova {

using Property::BuildSection;
using SIMD::Bgr24u;

namespace {

constexpr int noSection = 7;
constexpr UINT paintCaptionId = 13584;
constexpr UINT layerTitleId = 13572;
constexpr UINT selectTitleId = 13574;
constexpr UINT convertTitleId = 13573;

bool isColorKind(int kind) { return kind >= 1 && kind <= 6; }

// The section when changes may be made, else null.
BuildSection* editable(BuildPanelData* data) { return data && data->IsEditable() ? data->section() : nullptr; }
const BuildSection* readable(const BuildPanelData* data) { return data ? data->section() : nullptr; }

QString colorName(const Bgr24u& colour)
{
    QString name = theApp.GetColorName(colour);
    return name.isEmpty() ? ColorToText(colour.value) : name;
}

void record(BuildPanel* owner, bool after)
{
    if (owner)
        owner->RecordSnapshot(after);
}

} // namespace

Bgr24u WindowColor()
{
    const QColor c = QApplication::palette().color(QPalette::Base);
    return Bgr24u::fromRgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

// ------------------------------------------------------------ the layers

LayerInterface::LayerInterface(BuildPanel* owner, BuildPanelData* data)
    : owner_(owner), data_(data), paintCaption_(LoadStringToWstr(paintCaptionId))
{
    for (int kind = 1; kind <= 6; ++kind)
        prefixes_[std::size_t(kind - 1)] = LoadStringToWstr(UINT(paintCaptionId + kind)) + QStringLiteral(" : ");
}

int LayerInterface::kindOf(int row) const
{
    const BuildSection* s = readable(data_);
    return s ? int(s->effectParamID(row)) : noSection;
}

int LayerInterface::addKind() const { return owner_ ? owner_->SelectedEffectKind() : 2; }

bool LayerInterface::textureUsesColor(int row) const
{
    const BuildSection* s = readable(data_);
    return s && !data_->TexturePath(row).empty() && s->isTextureEffectAlpha(row);
}

QString LayerInterface::GetTableTitle() const { return LoadStringToWstr(layerTitleId); }

// The paint layer row stays fixed; every other row can be changed.
bool LayerInterface::IsRowTextDimmed(const int& row) const { return !readable(data_) || kindOf(row) != 0; }

bool LayerInterface::IsEditable() const { return data_ && data_->IsEditable(); }

bool LayerInterface::CanSwapRows(const int& a, const int& b) const { return data_ && data_->CanSwapEffects(a, b); }

bool LayerInterface::HasDestinationColor(const int& row) const
{
    const BuildSection* s = readable(data_);
    const int kind = kindOf(row);
    return s && (kind == 2 || kind == 3) && s->canSelectEffectDstColor(row);
}

int LayerInterface::GetRowCount() const
{
    const BuildSection* s = readable(data_);
    return s ? s->effectCount() : 0;
}

bool LayerInterface::HasCheckBox(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && isColorKind(kindOf(row)) && s->canSelectEffectOK(row);
}

bool LayerInterface::IsChecked(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && isColorKind(kindOf(row)) && s->isSelectEffectOK(row);
}

Bgr24u LayerInterface::GetSourceColor(const int& row) const
{
    const int kind = kindOf(row);
    if (kind == 0)
        return WindowColor();
    if (kind >= 1 && kind <= 5)
        return data_->SelectColor(row);
    if (kind == 6)
        return textureUsesColor(row) ? data_->SelectColor(row) : WindowColor();
    return Bgr24u::none();
}

Bgr24u LayerInterface::GetDestinationColor(const int& row) const
{
    const int kind = kindOf(row);
    return kind == 2 || kind == 3 ? data_->SelectDstColor(row) : Bgr24u::none();
}

QString LayerInterface::GetSourceColorName(const int& row, const Bgr24u& colour) const
{
    const int kind = kindOf(row);
    if (kind == 0)
        return paintCaption_;
    if (kind >= 1 && kind <= 5)
        return prefixes_[std::size_t(kind - 1)] + colorName(colour);
    if (kind == 6) {
        const QString file = data_->TexturePath(row).filename().toQString();
        if (readable(data_)->isTextureEffectAlpha(row))
            return prefixes_[5] + colorName(colour) + QStringLiteral(" (") + file + u')';
        return prefixes_[5] + file;
    }
    return ColorToText(colour.value);
}

bool LayerInterface::SetRowChecked(int row, bool state)
{
    return data_ && isColorKind(kindOf(row)) && data_->SetSelectOK(row, state);
}

void LayerInterface::SetChecked(const int& row, const bool& state) { SetRowChecked(row, state); }

bool LayerInterface::SetSourceColor(const int& row, const Bgr24u& colour)
{
    const int kind = kindOf(row);
    if ((kind >= 1 && kind <= 5) || (kind == 6 && textureUsesColor(row)))
        return data_->SetSelectColor(row, colour);
    return false;
}

bool LayerInterface::SetDestinationColor(const int& row, const Bgr24u& colour)
{
    return HasDestinationColor(row) && data_->SetSelectDstColor(row, colour);
}

bool LayerInterface::SwapRows(const int& a, const int& b) { return data_ && data_->SwapEffects(a, b); }

int LayerInterface::AddRowWithColor(const Bgr24u& colour, const bool& checked)
{
    BuildSection* s = editable(data_);
    if (!s)
        return -1;
    switch (addKind()) {
    case 1: return s->addLineEffect(checked, colour);
    case 2: return s->addGaussianEffect(checked, colour);
    case 3: return s->addMotionBlurEffect(checked, colour);
    case 4: return s->addGradientEffect(checked, colour);
    case 5: return s->addNoiseEffect(checked, colour);
    case 6: return data_->AddTextureEffect(checked);
    default: return -1;
    }
}

void LayerInterface::AppendRows(const int& count)
{
    BuildSection* s = editable(data_);
    if (!s)
        return;
    switch (addKind()) {
    case 1: s->addLineEffectNull(count); break;
    case 2: s->addGaussianEffectNull(count); break;
    case 3: s->addMotionBlurEffectNull(count); break;
    case 4: s->addGradientEffectNull(count); break;
    case 5: s->addNoiseEffectNull(count); break;
    case 6: s->addTextureEffectNull(count); break;
    default: break;
    }
}

void LayerInterface::InsertRow(const int& row)
{
    BuildSection* s = editable(data_);
    if (!s)
        return;
    switch (addKind()) {
    case 1: s->insertLineEffectNull(row); break;
    case 2: s->insertGaussianEffectNull(row); break;
    case 3: s->insertMotionBlurEffectNull(row); break;
    case 4: s->insertGradientEffectNull(row); break;
    case 5: s->insertNoiseEffectNull(row); break;
    case 6: s->insertTextureEffectNull(row); break;
    default: break;
    }
}

void LayerInterface::DeleteRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        s->removeEffectAt(row);
}

void LayerInterface::NotifyEdit(const bool& after) { record(owner_, after); }

// ------------------------------------------------------ the colour limit

QString SelectInterface::GetTableTitle() const { return LoadStringToWstr(selectTitleId); }
bool SelectInterface::IsEditable() const { return data_ && data_->IsEditable(); }

bool SelectInterface::CanSwapRows(const int& a, const int& b) const
{
    const BuildSection* s = editable(data_);
    return s && s->canSwapSelectEffect(effectIndex, a, b);
}

int SelectInterface::GetRowCount() const
{
    const BuildSection* s = readable(data_);
    return s ? s->selectEffectCount(effectIndex) : 0;
}

bool SelectInterface::IsRowValid(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && s->isSelectEffectValid(effectIndex, row);
}

bool SelectInterface::HasCheckBox(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && s->canSelectEffectOK(effectIndex, row);
}

bool SelectInterface::IsChecked(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && s->isSelectEffectOK(effectIndex, row);
}

int SelectInterface::FindSourceColor(const Bgr24u& colour) const
{
    const BuildSection* s = readable(data_);
    return s ? s->findSelectEffectColor(effectIndex, colour) : -1;
}

Bgr24u SelectInterface::GetSourceColor(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s ? s->selectEffectColor(effectIndex, row) : Bgr24u::none();
}

bool SelectInterface::SetRowChecked(int row, bool state)
{
    BuildSection* s = editable(data_);
    return s && s->setSelectEffectOK(effectIndex, row, state);
}

void SelectInterface::SetChecked(const int& row, const bool& state) { SetRowChecked(row, state); }

bool SelectInterface::SetSourceColor(const int& row, const Bgr24u& colour)
{
    BuildSection* s = editable(data_);
    return s && s->setSelectEffectColor(effectIndex, row, colour);
}

bool SelectInterface::SwapRows(const int& a, const int& b)
{
    BuildSection* s = editable(data_);
    return s && s->swapSelectEffect(effectIndex, a, b);
}

int SelectInterface::AddRowWithColor(const Bgr24u& colour, const bool& checked)
{
    BuildSection* s = editable(data_);
    return s ? s->addSelectEffect(effectIndex, checked, colour, 0) : -1;
}

void SelectInterface::AppendRows(const int& count)
{
    if (BuildSection* s = editable(data_))
        s->addSelectEffectNull(effectIndex, count);
}

void SelectInterface::InsertRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        s->insertSelectEffect(effectIndex, row, false, Bgr24u::none(), 0);
}

void SelectInterface::DeleteRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        s->removeSelectEffect(effectIndex, row);
}

void SelectInterface::NotifyEdit(const bool& after) { record(owner_, after); }

// ------------------------------------------------ the colour conversions

QString ConvertInterface::GetTableTitle() const { return LoadStringToWstr(convertTitleId); }
bool ConvertInterface::IsEditable() const { return data_ && data_->IsEditable(); }

bool ConvertInterface::CanSwapRows(const int& a, const int& b) const
{
    const BuildSection* s = editable(data_);
    return s && s->canSwapConvertEffect(effectIndex, a, b);
}

int ConvertInterface::GetRowCount() const
{
    const BuildSection* s = readable(data_);
    return s ? s->convertEffectCount(effectIndex) : 0;
}

bool ConvertInterface::IsRowValid(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && s->isConvertEffectValid(effectIndex, row);
}

bool ConvertInterface::HasCheckBox(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && s->canConvertEffectOK(effectIndex, row);
}

bool ConvertInterface::IsChecked(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && s->isConvertEffectOK(effectIndex, row);
}

int ConvertInterface::FindSourceColor(const Bgr24u& colour) const
{
    const BuildSection* s = readable(data_);
    return s ? s->findConvertEffectSrcColor(effectIndex, colour) : -1;
}

Bgr24u ConvertInterface::GetSourceColor(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s ? s->convertEffectSrcColor(effectIndex, row) : Bgr24u::none();
}

Bgr24u ConvertInterface::GetDestinationColor(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s ? s->convertEffectDstColor(effectIndex, row) : Bgr24u::none();
}

bool ConvertInterface::SetRowChecked(int row, bool state)
{
    BuildSection* s = editable(data_);
    return s && s->setConvertEffectOK(effectIndex, row, state);
}

void ConvertInterface::SetChecked(const int& row, const bool& state) { SetRowChecked(row, state); }

bool ConvertInterface::SetSourceColor(const int& row, const Bgr24u& colour)
{
    BuildSection* s = editable(data_);
    return s && s->setConvertEffectSrcColor(effectIndex, row, colour);
}

bool ConvertInterface::SetDestinationColor(const int& row, const Bgr24u& colour)
{
    BuildSection* s = editable(data_);
    return s && s->setConvertEffectDstColor(effectIndex, row, colour);
}

bool ConvertInterface::SwapRows(const int& a, const int& b)
{
    BuildSection* s = editable(data_);
    return s && s->swapConvertEffect(effectIndex, a, b);
}

int ConvertInterface::AddRowWithColor(const Bgr24u& colour, const bool& checked)
{
    BuildSection* s = editable(data_);
    return s ? s->addConvertEffect(effectIndex, checked, colour, Bgr24u::none(), 255) : -1;
}

void ConvertInterface::AppendRows(const int& count)
{
    if (BuildSection* s = editable(data_))
        s->addConvertEffectNull(effectIndex, count);
}

void ConvertInterface::InsertRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        s->insertConvertEffect(effectIndex, row, false, Bgr24u::none(), Bgr24u::none(), 255);
}

void ConvertInterface::DeleteRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        s->removeConvertEffect(effectIndex, row);
}

void ConvertInterface::NotifyEdit(const bool& after) { record(owner_, after); }

} // namespace Kestrova
