/*
 * Presents the build settings to the pane's two lists as rows of colours, check boxes and
 * captions. LayerInterface shows the effect layers themselves, while EffectRowInterface shows the
 * entries inside one layer, the one named by effectIndex, which has to be set before its list is
 * loaded. Row values are not cached: each call goes to the section that the data object gives at
 * that moment. Reading works on a read-only file too, but adding, inserting and deleting rows need
 * an editable one. SelectRows and ConvertRows map the template's calls to the matching section
 * functions, and NotifyEdit leads the list's edits to the panel's snapshots.
 */
#include "pane/dockable/build/effect_list_models.h"

#include "common/strings/string_table.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel.h"
#include "resource_ids.h"

#include <QApplication>
#include <QPalette>

namespace Kestrova {

using Property::BuildSection;
using SIMD::Bgr24u;

namespace {

// Lies outside the kinds 0 to 6, so without a section every test for a kind fails and a row gets
// no colour, no check box and no edit.
constexpr int noSection = 7;
constexpr UINT paintCaptionId = 13584;
constexpr UINT layerTitleId = IDS_BUILD_EFFECT_LAYERS;
constexpr UINT selectTitleId = IDS_BUILD_RANGE_COLOR;
constexpr UINT convertTitleId = IDS_BUILD_REPLACE_COLOR;

bool isColorKind(int kind) { return kind >= 1 && kind <= 6; }

// The section when changes may be made, else null.
BuildSection* editable(BuildPanelData* data) { return data && data->IsEditable() ? data->section() : nullptr; }
// Also gives the section of a read-only file. Getters use this one, and code that changes the
// section directly uses editable().
const BuildSection* readable(const BuildPanelData* data) { return data ? data->section() : nullptr; }

// Falls back to the colour's value as text when the application has no name for it.
QString colorName(const Bgr24u& colour)
{
    QString name = theApp.GetColorName(colour);
    return name.isEmpty() ? ColorToText(colour.value) : name;
}

// Without an owner the edit still takes place, but no snapshot is recorded.
void record(BuildPanel* owner, bool after)
{
    if (owner)
        owner->RecordSnapshot(after);
}

} // namespace

// Read from the palette at each call, so a change of the application's palette shows at the next
// paint.
Bgr24u WindowColor()
{
    const QColor c = QApplication::palette().color(QPalette::Base);
    return Bgr24u::fromRgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

// ------------------------------------------------------------ the layers

LayerInterface::LayerInterface(BuildPanel* owner, BuildPanelData* data)
    : owner_(owner), data_(data), paintCaption_(LoadStringToWstr(paintCaptionId))
{
    // The six captions must follow the paint caption without a gap and in the order of the kinds:
    // kind 1 loads string 13585 into slot 0, kind 6 loads 13590 into slot 5.
    for (int kind = 1; kind <= 6; ++kind)
        prefixes_[std::size_t(kind - 1)] = LoadStringToWstr(UINT(paintCaptionId + kind)) + QStringLiteral(" : ");
}

int LayerInterface::kindOf(int row) const
{
    const BuildSection* s = readable(data_);
    return s ? int(s->effectParamID(row)) : noSection;
}

// Without an owner to ask, new rows are of kind 2, the Gaussian effect.
int LayerInterface::addKind() const { return owner_ ? owner_->SelectedEffectKind() : 2; }

// A texture layer has a colour of its own only when a texture file is set and the effect is marked
// as alpha. GetSourceColor and SetSourceColor both ask here, so they agree on which rows have one.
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
    // Only kinds 2 and 3 can have a second colour, and the section may still refuse it for a
    // single row.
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
    // Tells whether the row can be ticked at all; IsChecked tells its present state. The paint
    // layer passes neither test.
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
    // The paint layer has no stored colour and shows the window colour, as does a texture layer
    // that uses none. Without a section the answer is none().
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
    // Asks for the kind only and not for canSelectEffectDstColor, so a caller that needs to know
    // whether the colour applies asks HasDestinationColor.
    return kind == 2 || kind == 3 ? data_->SelectDstColor(row) : Bgr24u::none();
}

QString LayerInterface::GetSourceColorName(const int& row, const Bgr24u& colour) const
{
    const int kind = kindOf(row);
    if (kind == 0)
        return paintCaption_;
    if (kind >= 1 && kind <= 5)
        return prefixes_[std::size_t(kind - 1)] + colorName(colour);
    // A texture row names its file, and an alpha texture puts the colour in front. With file
    // wood.png and a colour named Red the text is the caption, " : ", then "Red (wood.png)";
    // without alpha it is the caption, " : ", then "wood.png".
    if (kind == 6) {
        const QString file = data_->TexturePath(row).filename().toQString();
        if (readable(data_)->isTextureEffectAlpha(row))
            return prefixes_[5] + colorName(colour) + QStringLiteral(" (") + file + u')';
        return prefixes_[5] + file;
    }
    return ColorToText(colour.value);
}

// Answers whether the state was taken. SetChecked is the list's way in and drops that answer.
bool LayerInterface::SetRowChecked(int row, bool state)
{
    return data_ && isColorKind(kindOf(row)) && data_->SetSelectOK(row, state);
}

void LayerInterface::SetChecked(const int& row, const bool& state) { SetRowChecked(row, state); }

bool LayerInterface::SetSourceColor(const int& row, const Bgr24u& colour)
{
    const int kind = kindOf(row);
    // Takes a colour only where GetSourceColor shows a stored one. The window colour shown for the
    // paint layer and plain textures is no setting, so setting it returns false.
    if ((kind >= 1 && kind <= 5) || (kind == 6 && textureUsesColor(row)))
        return data_->SetSelectColor(row, colour);
    return false;
}

bool LayerInterface::SetDestinationColor(const int& row, const Bgr24u& colour)
{
    // HasDestinationColor is false without data, so data_ is not null once the right side runs.
    return HasDestinationColor(row) && data_->SetSelectDstColor(row, colour);
}

bool LayerInterface::SwapRows(const int& a, const int& b) { return data_ && data_->SwapEffects(a, b); }

int LayerInterface::AddRowWithColor(const Bgr24u& colour, const bool& checked)
{
    BuildSection* s = editable(data_);
    if (!s)
        return -1;
    // The kind to add comes from the panel's choice and not from a neighbouring row. AppendRows
    // and InsertRow switch over the same kinds, so a new kind needs a case in all three.
    switch (addKind()) {
    case 1: return s->addLineEffect(checked, colour);
    case 2: return s->addGaussianEffect(checked, colour);
    case 3: return s->addMotionBlurEffect(checked, colour);
    case 4: return s->addGradientEffect(checked, colour);
    case 5: return s->addNoiseEffect(checked, colour);
    // A texture goes through the data object and not the section, and the given colour is not used
    // for it.
    case 6: return data_->AddTextureEffect(checked);
    // The same answer as for a file that cannot be edited: no row was added.
    default: return -1;
    }
}

// Adds count empty effects of the chosen kind, without colour or check state. An unknown kind adds
// nothing.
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

// Puts one empty effect of the chosen kind at the given row, under the same conditions as
// AppendRows.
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
    // Needs no switch over the kinds, since the section removes an effect by its index alone.
    if (BuildSection* s = editable(data_))
        s->removeEffectAt(row);
}

void LayerInterface::NotifyEdit(const bool& after) { record(owner_, after); }

// ------------------------------------------- the colour limit, conversions

struct SelectRows {
    static constexpr UINT titleId = selectTitleId;
    // Makes the template leave the destination colour to its base class. This struct therefore
    // needs no destination and setDestination functions.
    static constexpr bool hasDestination = false;
    static bool canSwap(const BuildSection& s, int e, int a, int b) { return s.canSwapSelectEffect(e, a, b); }
    static int count(const BuildSection& s, int e) { return s.selectEffectCount(e); }
    static bool valid(const BuildSection& s, int e, int row) { return s.isSelectEffectValid(e, row); }
    static bool canCheck(const BuildSection& s, int e, int row) { return s.canSelectEffectOK(e, row); }
    static bool checked(const BuildSection& s, int e, int row) { return s.isSelectEffectOK(e, row); }
    static int find(const BuildSection& s, int e, const Bgr24u& c) { return s.findSelectEffectColor(e, c); }
    static Bgr24u source(const BuildSection& s, int e, int row) { return s.selectEffectColor(e, row); }
    static bool setChecked(BuildSection& s, int e, int row, bool on) { return s.setSelectEffectOK(e, row, on); }
    static bool setSource(BuildSection& s, int e, int row, const Bgr24u& c)
    {
        return s.setSelectEffectColor(e, row, c);
    }
    static bool swap(BuildSection& s, int e, int a, int b) { return s.swapSelectEffect(e, a, b); }
    static int add(BuildSection& s, int e, bool on, const Bgr24u& c) { return s.addSelectEffect(e, on, c, 0); }
    static void append(BuildSection& s, int e, int count) { s.addSelectEffectNull(e, count); }
    // An inserted entry starts unchecked and without a colour, with the same last argument as in
    // add.
    static void insert(BuildSection& s, int e, int row) { s.insertSelectEffect(e, row, false, Bgr24u::none(), 0); }
    static void remove(BuildSection& s, int e, int row) { s.removeSelectEffect(e, row); }
};

// Offers the same static functions as SelectRows, so that the template works with either, and adds
// the pair for the destination colour. In all of them e is the layer and row the entry inside it.
struct ConvertRows {
    static constexpr UINT titleId = convertTitleId;
    static constexpr bool hasDestination = true;
    static bool canSwap(const BuildSection& s, int e, int a, int b) { return s.canSwapConvertEffect(e, a, b); }
    static int count(const BuildSection& s, int e) { return s.convertEffectCount(e); }
    static bool valid(const BuildSection& s, int e, int row) { return s.isConvertEffectValid(e, row); }
    static bool canCheck(const BuildSection& s, int e, int row) { return s.canConvertEffectOK(e, row); }
    static bool checked(const BuildSection& s, int e, int row) { return s.isConvertEffectOK(e, row); }
    // Searches by source colour only; the destination does not count as a match.
    static int find(const BuildSection& s, int e, const Bgr24u& c) { return s.findConvertEffectSrcColor(e, c); }
    static Bgr24u source(const BuildSection& s, int e, int row) { return s.convertEffectSrcColor(e, row); }
    static Bgr24u destination(const BuildSection& s, int e, int row) { return s.convertEffectDstColor(e, row); }
    static bool setChecked(BuildSection& s, int e, int row, bool on) { return s.setConvertEffectOK(e, row, on); }
    static bool setSource(BuildSection& s, int e, int row, const Bgr24u& c)
    {
        return s.setConvertEffectSrcColor(e, row, c);
    }
    static bool setDestination(BuildSection& s, int e, int row, const Bgr24u& c)
    {
        return s.setConvertEffectDstColor(e, row, c);
    }
    static bool swap(BuildSection& s, int e, int a, int b) { return s.swapConvertEffect(e, a, b); }
    static int add(BuildSection& s, int e, bool on, const Bgr24u& c)
    {
        // A new conversion knows only its source colour. Its destination stays none() until
        // setDestination gives it one.
        return s.addConvertEffect(e, on, c, Bgr24u::none(), 255);
    }
    static void append(BuildSection& s, int e, int count) { s.addConvertEffectNull(e, count); }
    static void insert(BuildSection& s, int e, int row)
    {
        // Like add, but unchecked and with neither colour set.
        s.insertConvertEffect(e, row, false, Bgr24u::none(), Bgr24u::none(), 255);
    }
    static void remove(BuildSection& s, int e, int row) { s.removeConvertEffect(e, row); }
};

template <class Rows>
QString EffectRowInterface<Rows>::GetTableTitle() const
{
    return LoadStringToWstr(Rows::titleId);
}

template <class Rows>
bool EffectRowInterface<Rows>::IsEditable() const
{
    return data_ && data_->IsEditable();
}

template <class Rows>
bool EffectRowInterface<Rows>::CanSwapRows(const int& a, const int& b) const
{
    // Asks for an editable section although it changes nothing, so a read-only file already
    // refuses the swap here and not first in SwapRows.
    const BuildSection* s = editable(data_);
    return s && Rows::canSwap(*s, effectIndex, a, b);
}

template <class Rows>
bool EffectRowInterface<Rows>::HasDestinationColor(const int& row) const
{
    // The choice is made at compile time. Conversions always have a destination, while select
    // entries get the base class's answer.
    if constexpr (Rows::hasDestination)
        return true;
    else
        return Interface::HasDestinationColor(row);
}

template <class Rows>
int EffectRowInterface<Rows>::GetRowCount() const
{
    const BuildSection* s = readable(data_);
    // Zero without a section, so the list stays empty. Otherwise the count is that of the layer in
    // effectIndex, not of the whole section.
    return s ? Rows::count(*s, effectIndex) : 0;
}

template <class Rows>
bool EffectRowInterface<Rows>::IsRowValid(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && Rows::valid(*s, effectIndex, row);
}

template <class Rows>
bool EffectRowInterface<Rows>::HasCheckBox(const int& row) const
{
    const BuildSection* s = readable(data_);
    // Uses the readable section, so the boxes of a read-only file still show; the change itself is
    // refused in SetRowChecked.
    return s && Rows::canCheck(*s, effectIndex, row);
}

template <class Rows>
bool EffectRowInterface<Rows>::IsChecked(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s && Rows::checked(*s, effectIndex, row);
}

template <class Rows>
int EffectRowInterface<Rows>::FindSourceColor(const Bgr24u& colour) const
{
    const BuildSection* s = readable(data_);
    // Without a section the answer is -1, a value that no row has.
    return s ? Rows::find(*s, effectIndex, colour) : -1;
}

template <class Rows>
Bgr24u EffectRowInterface<Rows>::GetSourceColor(const int& row) const
{
    const BuildSection* s = readable(data_);
    return s ? Rows::source(*s, effectIndex, row) : Bgr24u::none();
}

template <class Rows>
Bgr24u EffectRowInterface<Rows>::GetDestinationColor(const int& row) const
{
    // This has to be if constexpr: in a plain if, the call to Rows::destination would also be
    // compiled for SelectRows, which has no such function.
    if constexpr (Rows::hasDestination) {
        const BuildSection* s = readable(data_);
        return s ? Rows::destination(*s, effectIndex, row) : Bgr24u::none();
    } else {
        return Interface::GetDestinationColor(row);
    }
}

template <class Rows>
bool EffectRowInterface<Rows>::SetRowChecked(int row, bool state)
{
    BuildSection* s = editable(data_);
    // False for a read-only file, without reaching the section. The other setters below refuse in
    // the same way.
    return s && Rows::setChecked(*s, effectIndex, row, state);
}

template <class Rows>
void EffectRowInterface<Rows>::SetChecked(const int& row, const bool& state)
{
    SetRowChecked(row, state);
}

template <class Rows>
bool EffectRowInterface<Rows>::SetSourceColor(const int& row, const Bgr24u& colour)
{
    BuildSection* s = editable(data_);
    return s && Rows::setSource(*s, effectIndex, row, colour);
}

template <class Rows>
bool EffectRowInterface<Rows>::SetDestinationColor(const int& row, const Bgr24u& colour)
{
    // Compiled only for rows with a destination, for the same reason as in GetDestinationColor.
    if constexpr (Rows::hasDestination) {
        BuildSection* s = editable(data_);
        return s && Rows::setDestination(*s, effectIndex, row, colour);
    } else {
        return Interface::SetDestinationColor(row, colour);
    }
}

template <class Rows>
bool EffectRowInterface<Rows>::SwapRows(const int& a, const int& b)
{
    BuildSection* s = editable(data_);
    return s && Rows::swap(*s, effectIndex, a, b);
}

template <class Rows>
int EffectRowInterface<Rows>::AddRowWithColor(const Bgr24u& colour, const bool& checked)
{
    BuildSection* s = editable(data_);
    // -1 means that nothing could be added because the section is missing or read-only; otherwise
    // the section's own answer is passed on.
    return s ? Rows::add(*s, effectIndex, checked, colour) : -1;
}

template <class Rows>
void EffectRowInterface<Rows>::AppendRows(const int& count)
{
    // A read-only file is passed over without a message, as this method has no result to report it
    // with. InsertRow and DeleteRow do the same.
    if (BuildSection* s = editable(data_))
        Rows::append(*s, effectIndex, count);
}

template <class Rows>
void EffectRowInterface<Rows>::InsertRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        Rows::insert(*s, effectIndex, row);
}

template <class Rows>
void EffectRowInterface<Rows>::DeleteRow(const int& row)
{
    if (BuildSection* s = editable(data_))
        Rows::remove(*s, effectIndex, row);
}

template <class Rows>
void EffectRowInterface<Rows>::NotifyEdit(const bool& after)
{
    // The list calls this with after false before an edit and true after it. Only the second call
    // starts the delayed save in RecordSnapshot.
    record(owner_, after);
}

// The member functions are defined in this file, so other files can link only against the
// instances named here. A further Rows type needs its own line.
template class EffectRowInterface<SelectRows>;
template class EffectRowInterface<ConvertRows>;

} // namespace Kestrova
