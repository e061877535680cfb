// CMFCPropertyGridCtrl: groups, options, read-only items, a file property
// with its button, the description of the selection, the change message.
#include "afx/dlg/property_grid.h"

#include "../support/afx_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the property grid under a parent window that records the property pointer of every change
// message it receives, which is how a test tells an edit through an editor from a value set by the
// program. Each test enters a thread scope, creates the owner around a new QWidget, makes a grid
// under it and adds properties, then works the Qt widgets the grid built: combo boxes, line edits,
// the tree, the browse button. The layout tests compare pixel rectangles instead, so they process
// events after each resize or font change before they measure. In each test the grid goes before
// the owner's window is destroyed.
struct Owner : CWnd {
    std::vector<CMFCPropertyGridProperty*> changed;
    // lParam carries the address of the changed property. The tests compare it with the pointers
    // they kept; the list owns nothing.
    LRESULT OnPropertyChanged(WPARAM, LPARAM lParam)
    {
        changed.push_back(reinterpret_cast<CMFCPropertyGridProperty*>(lParam));
        return 0;
    }
    const MessageMap* GetMessageMap() const override
    {
        // Entries and map are static because the caller gets an address that must outlive the
        // call. The map names the base class's map as its parent, so a message not listed here can
        // still be looked up there.
        static constexpr MessageMapEntry entries[] = {onMessage<&Owner::OnPropertyChanged>(AFX_WM_PROPERTY_CHANGED)};
        static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
        return &map;
    }
};

} // namespace

TEST(PropertyGrid, GroupsOptionsReadOnlyFilesDescriptionAndChanges)
{
    AfxTest::ThreadScope scope;
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    owner.widget()->resize(360, 300);
    auto grid = CMFCPropertyGridCtrl::make(&owner, 4001);
    grid->widget()->setGeometry(0, 0, 360, 300);
    auto* group = new CMFCPropertyGridProperty(QStringLiteral("出力"));
    auto* format = new CMFCPropertyGridProperty(QStringLiteral("形式"), QVariant(QStringLiteral("PNG")),
                                                QStringLiteral("保存する画像の形式"), 1);
    format->AddOption(QStringLiteral("PNG"));
    format->AddOption(QStringLiteral("TIFF"));
    EXPECT_FALSE(format->AddOption(QStringLiteral("PNG"))); // unique
    // With options present this makes the list the only way to choose. Without options the same
    // call leaves a property with no editor at all, as the value list test shows.
    format->AllowEdit(false);
    auto* size = new CMFCPropertyGridProperty(QStringLiteral("幅"), QVariant(1920), QStringLiteral("ピクセル"), 2);
    auto* fixed = new CMFCPropertyGridProperty(QStringLiteral("版"), QVariant(QStringLiteral("1.0")), QString(), 3);
    fixed->Enable(false);
    auto* file = new CMFCPropertyGridFileProperty(QStringLiteral("保存先"), false, QStringLiteral("/tmp/a.png"),
                                                  QStringLiteral("png"), QStringLiteral("PNG (*.png)"),
                                                  QStringLiteral("保存するファイル"), 4);
    group->AddSubItem(format);
    group->AddSubItem(size);
    group->AddSubItem(fixed);
    group->AddSubItem(file);
    // AddProperty returns the index among the top-level properties, here 0. The four sub-items do
    // not count there: the grid has one property, and that property has four.
    EXPECT_EQ(grid->AddProperty(group), 0);
    EXPECT_EQ(grid->GetPropertyCount(), 1);
    EXPECT_EQ(grid->GetProperty(0)->GetSubItemsCount(), 4);
    // The lookup goes down into groups, since the item with data 2 is a sub-item. Data that no
    // item has gives null, not the nearest or last item.
    EXPECT_EQ(grid->FindItemByData(2), size);
    EXPECT_EQ(grid->FindItemByData(99), nullptr);

    // Options only: the editor is a combo box that cannot be typed into.
    auto* box = qobject_cast<QComboBox*>(format->editor());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    // On a combo box that is not editable, setCurrentText selects the entry with that text, so
    // this takes the same path as a pick from the list and must send exactly one message.
    box->setCurrentText(QStringLiteral("TIFF"));
    ASSERT_EQ(owner.changed.size(), 1u);
    EXPECT_EQ(owner.changed[0], format);
    EXPECT_EQ(format->GetValue().toString(), QStringLiteral("TIFF"));
    EXPECT_TRUE(format->IsModified());
    // A value set by the program sends nothing.
    size->SetValue(1280);
    EXPECT_EQ(owner.changed.size(), 1u);
    // Read-only items cannot be edited.
    EXPECT_FALSE(fixed->editor()->isEnabled());

    // The file button asks the chooser; a cancel changes nothing.
    std::optional<QString> answer = QStringLiteral("/tmp/b.png");
    // The chooser captures the answer by reference, so the later assignment of nullopt turns the
    // next click into a cancel without installing another chooser.
    CMFCPropertyGridFileProperty::setChooser([&](const CMFCPropertyGridFileProperty& p) {
        EXPECT_EQ(p.filter(), QStringLiteral("PNG (*.png)"));
        return answer;
    });
    auto* browse = file->editor()->findChild<QToolButton*>(QStringLiteral("browse"));
    ASSERT_NE(browse, nullptr);
    browse->click();
    EXPECT_EQ(file->GetValue().toString(), QStringLiteral("/tmp/b.png"));
    // The value and the line edit are checked apart: the chosen path must reach the property and
    // also the text the user sees.
    EXPECT_EQ(file->editor()->findChild<QLineEdit*>()->text(), QStringLiteral("/tmp/b.png"));
    // One message from the combo box and one from the chosen file make 2; SetValue(1280) in
    // between added none. The cancelled click below must leave it at 2.
    ASSERT_EQ(owner.changed.size(), 2u);
    answer = std::nullopt;
    browse->click();
    EXPECT_EQ(owner.changed.size(), 2u);
    // The chooser is static and holds references to locals of this test, so it is taken out before
    // they go out of scope.
    CMFCPropertyGridFileProperty::setChooser(nullptr);

    // The description follows the selection.
    grid->SetCurSel(size);
    EXPECT_EQ(grid->GetCurSel(), size);
    EXPECT_TRUE(grid->descriptionText().contains(QStringLiteral("ピクセル")));
    owner.widget()->show();
    const QImage grab = owner.widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    // QImage::save does not create folders, so the path has to exist first. mkpath also succeeds
    // when it is already there.
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/property-grid.png")));
    // The grid's window is a child of the owner's, so the grid goes first, while its parent still
    // exists.
    grid.reset();
    owner.DestroyWindow();
}

TEST(PropertyGrid, ValueListsExpansionTextValuesAndScrolling)
{
    AfxTest::ThreadScope scope;
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    auto grid = CMFCPropertyGridCtrl::make(&owner, 4002);
    // At 120 pixels high the 32 top-level rows cannot all fit, which gives EnsureVisible something
    // to scroll.
    grid->widget()->setGeometry(0, 0, 300, 120);
    grid->widget()->show();
    // The flag makes the group a value list, so its own row shows the values of its sub-items
    // instead of staying empty.
    auto* colour = new CMFCPropertyGridProperty(QStringLiteral("色"), 10, true);
    auto* red = new CMFCPropertyGridProperty(QStringLiteral("Red"), QVariant(255), QString(), 11);
    colour->AddSubItem(red);
    colour->AddSubItem(new CMFCPropertyGridProperty(QStringLiteral("On"), QVariant(true), QString(), 12));
    auto* shown = new CMFCPropertyGridProperty(QStringLiteral("表示"), QVariant(QStringLiteral("False")));
    shown->AllowEdit(false);
    grid->AddProperty(colour);
    grid->AddProperty(shown);
    for (int i = 0; i < 30; ++i)
        grid->AddProperty(new CMFCPropertyGridProperty(QString::number(i), QVariant(i)));

    // A value list starts closed and shows its values joined; a change of a
    // sub-item shows at once.
    QTreeWidget* tree = grid->widget()->findChild<QTreeWidget*>();
    EXPECT_FALSE(colour->IsExpanded());
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("255, True"));
    // Set by the program, with the group still closed: the joined text on the parent row must be
    // built again even though the sub-item's own row is not on view.
    red->SetValue(7);
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("7, True"));
    colour->Expand(true);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    // Collapsing through the tree bypasses Expand(), so the property learns of it only if the grid
    // follows the tree's signal.
    tree->collapseItem(tree->topLevelItem(0));
    EXPECT_FALSE(colour->IsExpanded()) << "the user's collapse is the group's state";

    // Read-only without options: text, no editor.
    EXPECT_EQ(shown->editor(), nullptr);
    EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("False"));

    // EnsureVisible scrolls; the selected property reports itself.
    EXPECT_EQ(grid->GetScrollPos(), 0);
    // The colour is property 0, the read-only text 1, and the numbers 0 to 29 take 2 to 31, so 31
    // is the last row and lies well below the visible part.
    grid->EnsureVisible(grid->GetProperty(31));
    EXPECT_GT(grid->GetScrollPos(), 0);
    // The group is collapsed at this point, so a sub-item can be the selection while its row is
    // hidden.
    grid->SetCurSel(red);
    EXPECT_TRUE(red->IsSelected());
    EXPECT_FALSE(shown->IsSelected());
    grid.reset();
    owner.DestroyWindow();
}

TEST(PropertyGrid, NumbersTakeOnlyTheirValidCharacters)
{
    AfxTest::ThreadScope scope;
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    auto grid = CMFCPropertyGridCtrl::make(&owner, 4002);
    auto* count = new CMFCPropertyGridProperty(QStringLiteral("数"), QVariant(12), QString(), 1);
    // An integer with a set of valid characters is edited in a line edit, which the casts below
    // rely on; they give null for any other kind of editor.
    count->SetValidChars(QStringLiteral("0123456789"));
    auto* angle = new CMFCPropertyGridProperty(QStringLiteral("角度"), QVariant(-30), QString(), 2);
    angle->SetValidChars(QStringLiteral("-0123456789"));
    grid->AddProperty(count);
    grid->AddProperty(angle);
    auto* countEdit = qobject_cast<QLineEdit*>(count->editor());
    auto* angleEdit = qobject_cast<QLineEdit*>(angle->editor());
    ASSERT_NE(countEdit, nullptr);
    ASSERT_NE(angleEdit, nullptr);

    // One text offered to one editor, and whether its validator must accept it. The minus sign
    // tells the two editors apart: "-5" is refused by the first, "-360" taken by the second.
    struct Typed {
        QLineEdit* edit;
        const char* text;
        bool taken;
    };
    const Typed cases[] = {
        {countEdit, "250", true},  {countEdit, "-5", false},  {countEdit, "12ab", false},
        {angleEdit, "-360", true}, {angleEdit, "1.5", false}, {angleEdit, "x", false},
    };
    for (const Typed& c : cases) {
        // validate() takes its text and cursor position by non-const reference, so both must be
        // variables of their own.
        QString text = QString::fromLatin1(c.text);
        int at = 0;
        // Only Acceptable counts as taken; Intermediate, which lets the user go on typing, counts
        // as refused here.
        EXPECT_EQ(c.edit->validator()->validate(text, at) == QValidator::Acceptable, c.taken) << c.text;
    }

    // A text that is no number changes nothing and shows the value again.
    angleEdit->setText(QStringLiteral("-"));
    Q_EMIT angleEdit->editingFinished();
    EXPECT_TRUE(owner.changed.empty());
    EXPECT_EQ(angleEdit->text(), QStringLiteral("-30"));
    angleEdit->setText(QStringLiteral("-45"));
    Q_EMIT angleEdit->editingFinished();
    // Exactly one message in all: the rejected "-" sent none, and "-45" sent one.
    ASSERT_EQ(owner.changed.size(), 1u);
    EXPECT_EQ(angle->GetValue().toInt(), -45);
    grid.reset();
    owner.DestroyWindow();
}

// A grid as tall as HeightForRows(n) shows its first n rows whole and no
// part of another, with its description whole below them, however narrow
// or short: neither a sideways scroll bar (a name column wider than the
// grid), nor a description that wraps to more lines, nor the tree's own
// least size takes the rows' or the description's height.
TEST(PropertyGrid, AGridSizedForRowsShowsThemWholeAtAnyWidth)
{
    AfxTest::ThreadScope scope;
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    auto grid = CMFCPropertyGridCtrl::make(&owner, 4002);
    // Four rows, while the cases ask for one or two, so there is always a next row that could show
    // in part.
    for (int i = 0; i < 4; ++i)
        grid->AddProperty(new CMFCPropertyGridProperty(QStringLiteral("不透明度 %1").arg(i), QVariant(100 + i),
                                                       QStringLiteral("説明"), i + 1));
    auto* tree = grid->widget()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    owner.widget()->resize(400, 400);
    owner.widget()->show();
    const auto* notes = grid->widget()->findChild<QLabel*>(QStringLiteral("description"));
    ASSERT_NE(notes, nullptr);
    const struct {
        int width, rows, margin; // margin: an owner's frame around the grid
    } cases[] = {{300, 2, 0}, {120, 2, 0}, {60, 2, 0}, {300, 1, 0}, {300, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " px, " + std::to_string(c.rows) + " rows, margin " +
                     std::to_string(c.margin));
        // The margins are set before HeightForRows is asked, because the height must include them:
        // in the last case one pixel above and one below.
        grid->widget()->layout()->setContentsMargins(c.margin, c.margin, c.margin, c.margin);
        // The name column gets 265 pixels in a grid of 300, 130 in one of 120 and 85 in one of 60.
        // In the narrow two it is wider than the whole grid, which would call up a sideways scroll
        // bar if the tree allowed one.
        grid->SetLeftColumnWidth(c.width * 3 / 4 + 40);
        grid->widget()->setGeometry(0, 0, c.width, grid->HeightForRows(c.rows));
        QApplication::processEvents();
        EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());
        const QRect last = tree->visualItemRect(tree->topLevelItem(c.rows - 1));
        // QRect::bottom() is top + height - 1, so a row that ends flush has its bottom at the
        // viewport's height less one. Equality catches both a cut row and a strip of the next.
        EXPECT_EQ(last.bottom(), tree->viewport()->height() - 1) << "the last row whole, no part of the next";
        EXPECT_LE(notes->geometry().bottom(), grid->widget()->height() - 1) << "the description whole";
    }
}

// Rows of every kind a property makes (a read-only text, a group, a list of
// options, a bool, a typed number, a spin box, a file with its button) in
// the panel's Japanese face and in the default face: a grid as tall as
// HeightForRows(n) shows n rows whole and no part of the next, wherever the
// taller rows stand.
TEST(PropertyGrid, RowsOfEveryKindShowWholeAtHeightForRows)
{
    AfxTest::ThreadScope scope;
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    owner.widget()->resize(400, 600);
    owner.widget()->show();
    QFont japanese(QStringLiteral("Noto Sans CJK JP"));
    japanese.setPointSize(9);
    // Each font gets a grid of its own, made and destroyed within the pass, while the owner window
    // serves both.
    for (const QFont& font : {QApplication::font(), japanese}) {
        SCOPED_TRACE(font.family().toStdString());
        auto grid = CMFCPropertyGridCtrl::make(&owner, 4003);
        grid->widget()->setFont(font);
        auto* text = new CMFCPropertyGridProperty(QStringLiteral("名前"), QVariant(QStringLiteral("A")));
        text->AllowEdit(false);
        grid->AddProperty(text);
        auto* group = new CMFCPropertyGridProperty(QStringLiteral("ノイズ追加"));
        auto* options = new CMFCPropertyGridProperty(QStringLiteral("種類"), QVariant(QStringLiteral("あ")));
        options->AddOption(QStringLiteral("あ"));
        options->AddOption(QStringLiteral("い"));
        options->AllowEdit(false);
        group->AddSubItem(options);
        group->AddSubItem(new CMFCPropertyGridProperty(QStringLiteral("有効"), QVariant(true)));
        grid->AddProperty(group);
        auto* opacity = new CMFCPropertyGridProperty(QStringLiteral("不透明度"), QVariant(255));
        opacity->SetValidChars(QStringLiteral("0123456789"));
        grid->AddProperty(opacity);
        // An integer without valid characters, which gets the spin box, unlike the opacity above.
        grid->AddProperty(new CMFCPropertyGridProperty(QStringLiteral("幅"), QVariant(3)));
        grid->AddProperty(
            new CMFCPropertyGridFileProperty(QStringLiteral("テクスチャ"), true, QStringLiteral("a.png")));
        auto* tree = grid->widget()->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        // The owner is already on screen, and Qt leaves a child added to a visible parent hidden
        // until it is shown.
        grid->widget()->show();
        QApplication::processEvents();
        std::vector<QTreeWidgetItem*> rows;
        // The iterator visits a group and then its sub-items before the next top-level row, so the
        // vector holds the rows from top to bottom and rows[n - 1] is the n-th one shown.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            rows.push_back(*it);
        // Five top-level rows and the two sub-items of the group. The group must be open, or the
        // heights below would count rows that are not on view.
        ASSERT_EQ(rows.size(), 7u);
        for (int n = 1; n <= int(rows.size()); ++n) {
            grid->widget()->setGeometry(0, 0, 300, grid->HeightForRows(n));
            QApplication::processEvents();
            const QRect seen = tree->viewport()->rect();
            EXPECT_EQ(tree->visualItemRect(rows[std::size_t(n - 1)]).bottom(), seen.bottom())
                << n << " rows: the last one ends at the grid's edge";
            for (QTreeWidgetItem* row : rows) {
                const QRect item = tree->visualItemRect(row);
                // A row may lie wholly outside the viewport or wholly inside it; one that overlaps
                // the edge fails both halves.
                EXPECT_TRUE(!item.intersects(seen) || seen.contains(item))
                    << n << " rows: " << row->text(0).toStdString() << " is cut";
            }
        }
    }
    owner.DestroyWindow();
}

// A grid laid out in its font, then given one three times as large (the
// user's font setting changed while it shows): every row takes the height
// of its editor in the new font, a read-only text row as tall as the others,
// and HeightForRows grows with them.
TEST(PropertyGrid, RowsFollowAFontThreeTimesAsLarge)
{
    AfxTest::ThreadScope scope;
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    owner.widget()->resize(600, 600);
    owner.widget()->show();
    auto grid = CMFCPropertyGridCtrl::make(&owner, 4004);
    auto* name = new CMFCPropertyGridProperty(QStringLiteral("名前"), QVariant(QStringLiteral("A")));
    name->AllowEdit(false);
    grid->AddProperty(name);
    grid->AddProperty(new CMFCPropertyGridProperty(QStringLiteral("不透明度"), QVariant(255)));
    auto* kind = new CMFCPropertyGridProperty(QStringLiteral("種類"), QVariant(QStringLiteral("あ")));
    kind->AddOption(QStringLiteral("あ"));
    kind->AddOption(QStringLiteral("い"));
    kind->AllowEdit(false);
    grid->AddProperty(kind);
    auto* tree = grid->widget()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    grid->widget()->setGeometry(0, 0, 500, 400);
    grid->widget()->show();
    QApplication::processEvents();
    // Both measures are taken after the first layout has run, so that the comparison is between
    // two finished layouts.
    const int before = grid->HeightForRows(3);
    const int rowBefore = tree->visualItemRect(tree->topLevelItem(0)).height();

    QFont large = grid->widget()->font();
    large.setPointSizeF(large.pointSizeF() * 3);
    grid->widget()->setFont(large);
    QApplication::processEvents();
    EXPECT_GT(grid->HeightForRows(3), before);
    EXPECT_GT(tree->visualItemRect(tree->topLevelItem(0)).height(), rowBefore) << "the read-only row too";
    int editors = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const int height = tree->visualItemRect(row).height();
        // The read-only text row has no widget in column 1, so this is null for it and only the
        // other two rows are counted. Its own height is checked above.
        if (QWidget* editor = tree->itemWidget(row, 1)) {
            ++editors;
            // The font must reach the editors inside the tree, not just the grid's own widget; the
            // size hint below is then the one for the large font.
            EXPECT_EQ(editor->font().pointSizeF(), large.pointSizeF()) << row->text(0).toStdString();
            EXPECT_GE(height, editor->sizeHint().height()) << row->text(0).toStdString();
        }
    }
    EXPECT_EQ(editors, 2) << "the two editable rows";
    // The height is asked again after the font change, since the value held in before belongs to
    // the small font.
    grid->widget()->setGeometry(0, 0, 500, grid->HeightForRows(3));
    QApplication::processEvents();
    EXPECT_EQ(tree->visualItemRect(tree->topLevelItem(2)).bottom(), tree->viewport()->height() - 1)
        << "the grid sized for three rows shows them whole";
    grid->widget()->grab().save(QDir::temp().filePath(QStringLiteral("celvane-afx-grabs/grid-large-font.png")));
    grid.reset();
    owner.DestroyWindow();
}
