// The launcher's entered resources: every cursor the program loads with its
// picture and hot spot, the main and pane toolbars with a text for every
// button, the panes' menus, and the laid-out dialog templates built into
// dialogs (grabbed to PNG).
#include "../support/afx_fixture.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/dialog.h"
#include "afx/res/resources.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// Makes the folder on the way, so a caller can save into it at once; mkpath also succeeds when the
// folder exists.
QString grabFolder()
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    return out;
}

// Counts the distinct colours in a sample of every second pixel of every second row. A picture
// with nothing drawn gives 1 and an empty one 0, so a caller can tell from a small bound that
// something was painted.
std::size_t coloursIn(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Every cursor the program loads by number; the hot spots the program's
// behaviour relies on where it names them, else (-1, -1).
struct NamedCursor {
    unsigned id;
    QPoint hotSpot;
};
// Lies outside any picture, so it cannot be mistaken for a real hot spot.
constexpr QPoint anyHotSpot(-1, -1);
const NamedCursor namedCursors[] = {
    {4096, anyHotSpot},  {4097, anyHotSpot}, {4098, {11, 11}},   {4099, anyHotSpot}, {4100, {16, 16}},
    {4101, {16, 9}},     {4102, {4, 27}},    {4104, anyHotSpot}, {4105, anyHotSpot}, {4106, anyHotSpot},
    {4107, anyHotSpot},  {4108, anyHotSpot}, {4109, anyHotSpot}, {4110, {4, 27}},    {4111, {4, 27}},
    {4112, {4, 27}},     {4113, {4, 27}},    {4114, anyHotSpot}, {4115, anyHotSpot}, {4116, anyHotSpot},
    {4117, anyHotSpot},  {4120, anyHotSpot}, {4121, anyHotSpot}, {4122, anyHotSpot}, {4123, anyHotSpot},
    {4124, anyHotSpot},  {4125, anyHotSpot}, {4126, anyHotSpot}, {4127, anyHotSpot}, {4128, anyHotSpot},
    {4129, {7, 24}},     {4130, {7, 24}},    {4131, anyHotSpot}, {4132, anyHotSpot}, {4133, anyHotSpot},
    {30981, anyHotSpot},
};

// A tool's normal cursor and its alternate one over protected pixels.
const std::pair<unsigned, unsigned> alternatePairs[] = {
    {4096, 4097}, {4108, 4109}, {4110, 4111}, {4112, 4113}, {4114, 4115},
    {4116, 4117}, {4123, 4124}, {4125, 4126}, {4127, 4128}, {4129, 4130},
};

// Looks through a square around the point, 5 by 5 pixels for a distance of 2. Around (4, 27) that
// is x 2 to 6 and y 25 to 29. The bounds check comes before the pixel is read, since a hot spot
// near an edge makes the square reach outside the picture.
bool opaqueNear(const QImage& image, QPoint at, int distance)
{
    for (int y = at.y() - distance; y <= at.y() + distance; ++y)
        for (int x = at.x() - distance; x <= at.x() + distance; ++x)
            if (image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

} // namespace

TEST(ResourceCursors, EveryNamedCursorLoadsWithItsPictureAndHotSpot)
{
    for (const NamedCursor& named : namedCursors) {
        SCOPED_TRACE(named.id);
        // Checked apart from the loading, because a number without a cursor does not fail there
        // but gives the arrow.
        ASSERT_EQ(AfxResources().cursors.count(named.id), 1u);
        const QCursor cursor = AfxLoadCursor(named.id);
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        // A fixed format without premultiplied colours, so that pixels can be compared with exact
        // values below.
        const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(32, 32));
        // The loaded cursor must agree with its resource entry for all numbers; the fixed hot
        // spots in the table are checked on top of that.
        EXPECT_EQ(cursor.hotSpot(), AfxResources().cursors.at(named.id).hotSpot);
        if (named.hotSpot != anyHotSpot) {
            EXPECT_EQ(cursor.hotSpot(), named.hotSpot);
        }
        // Two colours on transparency, and the hot spot at something drawn
        // (a cross-hair leaves the aimed pixel itself clear).
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Only three kinds of pixel are allowed, so a half-transparent or grey one fails.
                // For a clear pixel the colour channels do not matter.
                const QRgb p = picture.pixel(x, y);
                const bool clear = qAlpha(p) == 0;
                const bool ink = p == qRgba(0, 0, 0, 255);
                const bool paper = p == qRgba(255, 255, 255, 255);
                ASSERT_TRUE(clear || ink || paper) << x << "," << y;
            }
        EXPECT_TRUE(opaqueNear(picture, cursor.hotSpot(), 2));
    }
    EXPECT_EQ(AfxLoadCursor(4103).shape(), Qt::ArrowCursor) << "a number that names no cursor";
}

TEST(ResourceCursors, AlternateCursorsAreTheNormalOnesWithTheShieldMark)
{
    for (const auto& [normalId, alternateId] : alternatePairs) {
        SCOPED_TRACE(alternateId);
        const QCursor normal = AfxLoadCursor(normalId);
        const QCursor alternate = AfxLoadCursor(alternateId);
        EXPECT_EQ(alternate.hotSpot(), normal.hotSpot());
        const QImage a = normal.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = alternate.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // Without this, a pair of identical pictures would pass the comparison below, which looks
        // only outside the mark.
        EXPECT_NE(a, b);
        // The mark sits in the lower right corner; elsewhere the pictures agree.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (x < 20 || y < 19) {
                    // The condition leaves out x 20 to 31 and y 19 to 31, an area of 12 by 13
                    // pixels in which the pictures may differ.
                    ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
                }
    }
}

TEST(ResourceCursors, TheCursorSheetGrabs)
{
    QWidget sheet;
    // Black and white pixels both stand out against this colour, and the clear ones let it
    // through.
    sheet.setStyleSheet(QStringLiteral("background: #7f8fa0"));
    auto* grid = new QGridLayout(&sheet);
    int i = 0;
    for (const NamedCursor& named : namedCursors) {
        const QCursor cursor = AfxLoadCursor(named.id);
        QPixmap big = cursor.pixmap().scaled(96, 96);
        auto* picture = new QLabel;
        picture->setPixmap(big);
        auto* caption = new QLabel(QString::number(named.id));
        // Nine cursors to a line, and a line takes two grid rows, the picture above and its number
        // below. The cursor at index 11 goes to column 2, with its picture in row 2 and its number
        // in row 3.
        grid->addWidget(picture, (i / 9) * 2, i % 9);
        grid->addWidget(caption, (i / 9) * 2 + 1, i % 9);
        ++i;
    }
    sheet.show();
    const QImage grab = sheet.grab().toImage();
    EXPECT_TRUE(grab.save(grabFolder() + QStringLiteral("/cursors.png")));
    // Background, black and white make three, so a sheet with nothing but the cursors on it would
    // not be enough.
    EXPECT_GT(coloursIn(grab), 3u);
}

namespace {

// Every command that no menu item names, with a text in the string table.
std::set<unsigned> menuCommands()
{
    // Gathers the numbers of the plain items of all menus, at any depth. A command found in
    // several menus counts once.
    std::set<unsigned> ids;
    // A std::function, because the lambda has to call itself by name. It holds itself by reference
    // and so must not outlive this scope.
    std::function<void(const std::vector<Resources::MenuItem>&)> walk = [&](const auto& items) {
        for (const Resources::MenuItem& item : items) {
            if (item.kind == Resources::MenuItem::Kind::Item)
                ids.insert(item.id);
            walk(item.children);
        }
    };
    for (const auto& [id, items] : AfxResources().menus)
        walk(items);
    return ids;
}

// The commands of a toolbar in their order, without the 0 entries, which name no command. The
// toolbar must exist, since at() throws for an unknown number.
std::vector<unsigned> buttonsOf(unsigned toolbar)
{
    std::vector<unsigned> buttons;
    for (unsigned b : AfxResources().toolbars.at(toolbar).buttons)
        if (b != 0)
            buttons.push_back(b);
    return buttons;
}

// Both ends are included: 33097 to 33101 gives five numbers.
std::vector<unsigned> range(unsigned first, unsigned last)
{
    std::vector<unsigned> ids;
    for (unsigned id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// Strings the lists together in the given order and keeps duplicates, since the result is compared
// with a toolbar button by button.
std::vector<unsigned> joined(std::initializer_list<std::vector<unsigned>> parts)
{
    std::vector<unsigned> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(ResourceToolbars, EveryBarIsEnteredAndEachButtonHasAText)
{
    const std::set<unsigned> named = menuCommands();
    // The list makes sure that these bars exist. The loop after it takes whatever bars are
    // entered, so a bar missing from the list still has its buttons checked.
    for (unsigned id :
         {368u, 369u, 370u, 371u, 372u, 373u, 374u, 375u, 376u, 377u, 378u, 379u, 380u, 381u, 382u, 383u, 393u, 416u,
          417u, 426u, 427u, 428u, 432u, 448u, 464u, 465u, 480u, 481u, 485u, 486u, 487u, 488u, 496u, 497u, 498u})
        ASSERT_EQ(AfxResources().toolbars.count(id), 1u) << id;
    for (const auto& [id, bar] : AfxResources().toolbars) {
        EXPECT_FALSE(buttonsOf(id).empty()) << id;
        for (unsigned command : bar.buttons)
            if (command != 0) {
                // The text may come from either place: a menu item with the same command, or the
                // string table.
                EXPECT_TRUE(named.count(command) || !AfxLoadString(command).isEmpty())
                    << "toolbar " << id << ": command " << command << " has no text";
            }
    }
}

TEST(ResourceToolbars, PaneBarsHoldTheirButtonsInOrder)
{
    const std::vector<unsigned> recent = range(33296, 33311);
    // Three of the bars share this list, so a change to one of them needs a list of its own.
    const std::vector<unsigned> convert = {33285, 33457, 33458, 33462, 33464, 33465, 33466};
    const struct {
        unsigned id;
        std::vector<unsigned> buttons;
    } bars[] = {
        {393, range(33097, 33101)},
        {416, {33280, 33062, 33074, 33075, 33076, 33072, 33073, 33059, 33060}},
        {448, joined({{33282, 33558, 33312}, recent})},
        {464, joined({{33284, 33585, 33312}, recent})},
        {485, convert},
        {486, convert},
        {488, convert},
        {496, joined({{33287, 33690, 33681, 33684, 33686, 33687, 33688, 33689, 33312}, recent})},
        {497, {33692, 33696, 33697, 33698, 33699, 33701, 33702}},
        {498, {33707, 33708, 33709, 33710, 33705, 33706, 33691, 33712}},
        // The main bars open with their group's first commands.
        {374, range(32967, 32972)},
        {375, {32973, 32974}},
        {376, {33000, 33001}},
        {379, range(32996, 32999)},
    };
    // Whole lists are compared, so a missing, added or moved button fails.
    for (const auto& bar : bars)
        EXPECT_EQ(buttonsOf(bar.id), bar.buttons) << bar.id;
    // The panel bar shows or hides each of the 18 panels.
    const std::vector<unsigned> panels = joined({range(33168, 33175), range(33178, 33182), range(33184, 33188)});
    // The ranges give 8 + 5 + 5 = 18 commands and skip 33176, 33177 and 33183.
    EXPECT_EQ(buttonsOf(380), panels);
}

TEST(ResourceMenus, PaneMenusHoldTheirCommandsAndEndWithDocking)
{
    // The lists say which commands must be somewhere in the menu. Their order does not matter and
    // further items are allowed, unlike with the toolbars above.
    const struct {
        unsigned id;
        std::vector<unsigned> commands;
    } menus[] = {
        {352, joined({{33025, 33026, 33042, 33043, 33057, 33058, 33062, 33074, 33075, 33076, 33072, 33073},
                      range(33059, 33061),
                      range(33063, 33070),
                      range(33088, 33095),
                      range(33104, 33108)})},
        {358, joined({{33345, 33328, 33344, 33346, 33347, 33385, 33386, 33354, 33355, 33365},
                      range(33392, 33398),
                      range(33360, 33364),
                      range(33376, 33383)})},
        {360, joined({{33585, 33568, 33584, 33586, 33587, 33312}, range(33600, 33606), range(33590, 33595)})},
        {361, joined({range(33680, 33689),
                      range(33705, 33710),
                      {33712, 33312, 33696, 33697, 33698, 33699, 33701, 33702},
                      range(33713, 33719),
                      {33664}})},
        {362, joined({range(33456, 33466), range(33488, 33494), {33440}})},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.id);
        auto menu = AfxLoadMenu(m.id);
        ASSERT_NE(menu, nullptr);
        // The loaded menu is a bar, and the commands hang below its first entry.
        CMenu* popup = menu->GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        std::set<unsigned> held;
        // An entry with a sub-menu is descended into and its own number is not recorded; what
        // remains is recorded by number. Other entries that end up in the set do no harm, since it
        // is searched only for the expected commands.
        std::function<void(CMenu*)> walk = [&](CMenu* each) {
            for (UINT i = 0; i < each->GetMenuItemCount(); ++i) {
                if (CMenu* sub = each->GetSubMenu(int(i)))
                    walk(sub);
                else
                    held.insert(each->GetMenuItemID(int(i)));
            }
        };
        walk(popup);
        for (unsigned command : m.commands)
            EXPECT_TRUE(held.count(command)) << command;
        // Looks at the last entry of the popup itself, not at the last one met in a sub-menu.
        EXPECT_EQ(popup->GetMenuItemID(int(popup->GetMenuItemCount()) - 1), 33327u);
    }
}

namespace {

// What a template must hold: caption and size exactly, and at least the listed controls. The
// caption is kept as UTF-8 bytes and converted for the comparison.
struct LaidOutDialog {
    unsigned id;
    const char* caption;
    QSize size;
    std::vector<unsigned> controls;
    std::set<unsigned> outside; // placed beyond the edge on purpose
};

const LaidOutDialog laidOutDialogs[] = {
    {6417, "", {418, 148}, {1792, 1793, 1794, 1795, 592, 593, 594, 595, 596}, {}},
    {6418, "", {418, 148}, {1024, 2384, 2385, 1536, 1537}, {}},
    {6419, "インポート設定を別名で保存しますか？", {379, 81}, {592, 1, 2, 57670}, {}},
    {6480, "インポート - 上書きファイルの確認", {460, 250}, {1024, 1792, 1793, 592, 1536, 512}, {}},
    {6496,
     "インポート - ２値化の設定",
     {460, 250},
     {1360, 1536, 1280, 1792, 1793, 1537, 2385, 2386, 2387, 2388, 2384, 1281,
      768,  1024, 1538, 512,  514,  513,  592,  593,  515,  516,  517},
     {513, 517}},
    {5376, "セル名の変更", {503, 253}, {1024, 1025, 1026, 512, 1792, 1793, 1794, 592, 1, 2, 57670}, {}},
    {5377, "セルの複製", {503, 253}, {1024, 1025, 1026, 512, 1792, 1793, 1794, 592, 768, 1, 2, 57670}, {}},
    {5378,
     "セルの移動",
     {531, 214},
     {1024, 1025, 1280, 1281, 769, 768,  2384, 2385, 595, 2386, 2387, 2388,
      1026, 1536, 592,  594,  512, 1792, 1793, 1794, 593, 1,    2,    57670},
     {768}},
    {5379, "セルの削除", {429, 253}, {1024, 1025, 1026, 512, 1, 2, 57670}, {}},
};

// Returns the first control with the number, or null. The pointer leads into the template's own
// list, so it is valid as long as that list is unchanged.
const Resources::DialogControl* controlOf(const Resources::DialogTemplate& t, unsigned id)
{
    for (const Resources::DialogControl& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

} // namespace

TEST(ResourceDialogs, LaidOutTemplatesHoldTheirControlsInsideWithoutOverlaps)
{
    for (const LaidOutDialog& d : laidOutDialogs) {
        SCOPED_TRACE(d.id);
        // Fatal, because the lookup on the next line throws for a number that is not there.
        ASSERT_EQ(AfxResources().dialogs.count(d.id), 1u);
        const Resources::DialogTemplate& t = AfxResources().dialogs.at(d.id);
        EXPECT_EQ(t.caption, QString::fromUtf8(d.caption));
        EXPECT_EQ(t.rect.size(), d.size);
        for (unsigned id : d.controls)
            EXPECT_NE(controlOf(t, id), nullptr) << "control " << id;
        // Control rectangles are measured from the dialog's corner, so the frame to fit into
        // starts at (0, 0) whatever place the template has.
        const QRect inside(QPoint(0, 0), d.size);
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const Resources::DialogControl& a = t.controls[i];
            if (a.rect.isEmpty())
                continue; // a control never seen
            // A combo box's rectangle includes its drop-down list, which
            // may cover what lies below it and reach beyond the edge.
            const QRect ra = a.kind == u"COMBOBOX" ? a.rect.adjusted(0, 0, 0, 14 - a.rect.height()) : a.rect;
            if (!d.outside.count(a.id)) {
                EXPECT_TRUE(inside.contains(ra)) << "control " << a.id << " leaves the dialog";
            }
            // Starts after i, so a pair is looked at once and a control is not compared with
            // itself.
            for (std::size_t j = i + 1; j < t.controls.size(); ++j) {
                const Resources::DialogControl& b = t.controls[j];
                // Moves the bottom edge so that a combo box counts as 14 high. One of height 60
                // gets 14 - 60 = -46 added to its bottom, which leaves the closed box without its
                // list.
                const QRect rb = b.kind == u"COMBOBOX" ? b.rect.adjusted(0, 0, 0, 14 - b.rect.height()) : b.rect;
                // 512 and 514 of 6496 are one place for two captions.
                const bool alternatives = d.id == 6496 && a.id == 512 && b.id == 514;
                // Empty rectangles are passed over for b as for a. The exception holds for 512 as
                // the earlier control and 514 as the later, so it depends on their order in the
                // template. A control allowed beyond the edge still may not overlap another.
                if (!b.rect.isEmpty() && !alternatives) {
                    EXPECT_FALSE(ra.intersects(rb)) << "controls " << a.id << " and " << b.id << " overlap";
                }
            }
        }
    }
}

TEST(ResourceDialogs, TemplatesBuildTheirControlKindsAndGrab)
{
    AfxTest::ThreadScope scope;
    for (const LaidOutDialog& d : laidOutDialogs) {
        SCOPED_TRACE(d.id);
        CDialog dialog(d.id, nullptr);
        ASSERT_TRUE(dialog.Create());
        // Every control of a kind the builder makes exists (a tab control
        // is left to the page that binds it).
        for (unsigned id : d.controls)
            if (controlOf(AfxResources().dialogs.at(d.id), id)->kind != u"TABCONTROL") {
                EXPECT_NE(dialog.GetDlgItem(id), nullptr) << "control " << id;
            }
        // A widget can be grabbed without being shown, so the loop needs no event processing to
        // get its picture.
        const QImage grab = dialog.dialog()->grab().toImage();
        EXPECT_TRUE(grab.save(grabFolder() + QStringLiteral("/dialog-%1.png").arg(d.id)));
        EXPECT_GT(coloursIn(grab), 3u);
        dialog.DestroyWindow();
    }

    // The style bits of a BUTTON make its kind; edits take read-only and
    // digits only; combo boxes get their initial strings.
    CDialog panel(6418, nullptr);
    ASSERT_TRUE(panel.Create());
    // The cast gives null for any other widget type. Check box and push button are sibling classes
    // in Qt, so neither passes for the other.
    EXPECT_NE(qobject_cast<QCheckBox*>(panel.GetDlgItem(1536)->widget()), nullptr);
    EXPECT_NE(qobject_cast<QPushButton*>(panel.GetDlgItem(2384)->widget()), nullptr);
    panel.DestroyWindow();

    CDialog sizes(6417, nullptr);
    ASSERT_TRUE(sizes.Create());
    EXPECT_NE(qobject_cast<QRadioButton*>(sizes.GetDlgItem(1792)->widget()), nullptr);
    // Two edits of the same dialog with opposite answers show that read-only follows the style of
    // the single control.
    EXPECT_TRUE(sizes.item<CEdit>(595)->edit()->isReadOnly());
    EXPECT_FALSE(sizes.item<CEdit>(594)->edit()->isReadOnly());
    QLineEdit* percent = sizes.item<CEdit>(592)->edit();
    ASSERT_NE(percent->validator(), nullptr);
    // The validator is asked directly, because Qt applies it to typed input but not to text set by
    // a program. Invalid, as opposed to Intermediate, means that the letter could not be typed at
    // all.
    QString typed = QStringLiteral("12a");
    int at = 0;
    EXPECT_EQ(percent->validator()->validate(typed, at), QValidator::Invalid);
    sizes.DestroyWindow();

    CDialog saveAs(6419, nullptr);
    ASSERT_TRUE(saveAs.Create());
    auto* ok = qobject_cast<QPushButton*>(saveAs.GetDlgItem(1)->widget());
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    saveAs.DestroyWindow();

    CDialog binarise(6496, nullptr);
    ASSERT_TRUE(binarise.Create());
    auto* emphasis = qobject_cast<QCheckBox*>(binarise.GetDlgItem(1537)->widget());
    ASSERT_NE(emphasis, nullptr);
    // The third state comes from the style bits too; a plain check box would pass the cast above
    // but fail here.
    EXPECT_TRUE(emphasis->isTristate());
    EXPECT_EQ(binarise.item<CComboBox>(768)->GetCount(), 26);
    // A label's mnemonic belongs to the next control that takes the focus,
    // so it is drawn underlined rather than as a literal "&".
    QLabel* cellLabel = nullptr;
    // The label is looked up by its text, in which the "&" is still present: the mnemonic changes
    // how it is drawn, not what text() returns.
    for (QLabel* label : binarise.dialog()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("セル(&A)"))
            cellLabel = label;
    ASSERT_NE(cellLabel, nullptr);
    EXPECT_EQ(cellLabel->buddy(), binarise.GetDlgItem(768)->widget());
    binarise.DestroyWindow();

    // The palette dialogs' templates use the same bits: the copy box of
    // 5971 is a check box, the colour texts of 5970 are read-only.
    CDialog move(5971, nullptr);
    ASSERT_TRUE(move.Create());
    EXPECT_NE(qobject_cast<QCheckBox*>(move.GetDlgItem(1536)->widget()), nullptr);
    move.DestroyWindow();
    CDialog remove(5970, nullptr);
    ASSERT_TRUE(remove.Create());
    EXPECT_TRUE(remove.item<CEdit>(592)->edit()->isReadOnly());
    EXPECT_TRUE(qobject_cast<QPushButton*>(remove.GetDlgItem(1)->widget())->isDefault());
    remove.DestroyWindow();

    // List views take their view and header from the style.
    CDialog remove5379(5379, nullptr);
    ASSERT_TRUE(remove5379.Create());
    // The control's own widget is a container here: findChild searches below a widget and does not
    // consider the widget itself.
    const auto* names = remove5379.GetDlgItem(1024)->widget()->findChild<QTreeWidget*>();
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(names->isHeaderHidden());
    remove5379.DestroyWindow();

    CDialog copy(5377, nullptr);
    ASSERT_TRUE(copy.Create());
    CComboBox* take = copy.item<CComboBox>(768);
    ASSERT_NE(take, nullptr);
    // Fatal, so that the two texts are read only when both entries exist. Their order counts as
    // well, because a selection is known by its index.
    ASSERT_EQ(take->GetCount(), 2);
    EXPECT_EQ(take->combo()->itemText(0), QStringLiteral("撮入れ前"));
    EXPECT_EQ(take->combo()->itemText(1), QStringLiteral("リテーク"));
    copy.DestroyWindow();
}

TEST(ResourceText, ItemsGiveTheInitialStringsOfTheControlAbove)
{
    // A set of its own keeps the sample apart from the program's resources.
    Resources::ResourceSet set;
    // The backslashes are escaped twice: the parser sees \"2\" inside a quoted text and has to
    // turn it into plain quotes. The item line has no number and belongs to the control just above
    // it.
    Resources::parse("DIALOG 9 \"d\" 0 0 100 50\n CONTROL 768 COMBOBOX \"\" 0x3 5 5 50 60\n"
                     " ITEMS \"一\" \"two \\\"2\\\"\"\nEND\n",
                     QStringLiteral("t.res"), set);
    EXPECT_EQ(set.dialogs.at(9).controls[0].items, (QStringList{QStringLiteral("一"), QStringLiteral("two \"2\"")}));
    Resources::ResourceSet bad;
    try {
        // The ITEMS line comes straight after the DIALOG line, so there is no control it could
        // belong to.
        Resources::parse("DIALOG 9 \"d\" 0 0 100 50\n ITEMS \"a\"\nEND\n", QStringLiteral("t.res"), bad);
        ADD_FAILURE() << "ITEMS without a control accepted";
    } catch (const Resources::ResourceError& e) {
        EXPECT_STREQ(e.what(), "t.res:2: ITEMS follows a CONTROL");
    }
}
