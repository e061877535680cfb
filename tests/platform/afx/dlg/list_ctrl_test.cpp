// CListCtrl: item data and state bits (the check 0x2000, the caret apart
// from the selection), sorting by the class library's callback, label
// editing refused or taken by the parent, tile view over the same items,
// custom drawing, and the notifications of keys on the views.
#include "afx/dlg/list_ctrl.h"

#include "../support/afx_fixture.h"
#include "support/window_manager.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Parent : CWnd {
    std::vector<UINT> codes;
    QString lastEdit;
    bool acceptEdit = true;
    std::function<void()> onEndEdit;
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        codes.push_back(hdr->code);
        if (hdr->code == LVN_ENDLABELEDIT) {
            lastEdit = reinterpret_cast<const NMLVDISPINFO*>(lParam)->item.text;
            if (onEndEdit)
                onEndEdit();
            *result = acceptEdit ? 1 : 0;
        } else {
            *result = 0;
        }
        return true;
    }
};

int byData(LPARAM a, LPARAM b, LPARAM descending) { return descending ? int(b - a) : int(a - b); }

} // namespace

TEST(ListItems, StateBitsCaretAndSort)
{
    ListItems items;
    for (int i = 0; i < 4; ++i) {
        items.insert(i, QStringLiteral("c%1").arg(i));
        items.at(i).data = 10 - i;
    }
    items.setState(1, LVIS_SELECTED, LVIS_SELECTED);
    items.setState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    items.setState(2, LVIS_FOCUSED, LVIS_FOCUSED); // the caret moves, the selection stays
    EXPECT_EQ(items.caret(), 2);
    EXPECT_EQ(items.state(3, LVIS_FOCUSED), 0u);
    EXPECT_EQ(items.state(3, LVIS_SELECTED), UINT(LVIS_SELECTED));
    EXPECT_EQ(items.next(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(items.next(1, LVNI_SELECTED), 3);
    EXPECT_EQ(items.next(-1, LVNI_FOCUSED), 2);
    items.setState(0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(items.state(0, LVIS_STATEIMAGEMASK), 0x2000u);
    items.sort(byData, 0); // ascending data: the order reverses, the caret follows its item
    EXPECT_EQ(items.text(0, 0), QStringLiteral("c3"));
    EXPECT_EQ(items.caret(), 1);
    EXPECT_EQ(items.text(items.caret(), 0), QStringLiteral("c2"));
    EXPECT_TRUE(items.remove(0));
    EXPECT_EQ(items.caret(), 0);
}

TEST(ListCtrl, ReportAndTileViewsLabelEditsAndCustomDrawing)
{
    AfxTest::ThreadScope scope;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(new QWidget));
    parent.widget()->resize(400, 240);
    auto list = CListCtrl::make(&parent, 3001, LV_VIEW_DETAILS);
    list->widget()->setGeometry(0, 0, 400, 240);
    list->InsertColumn(0, QStringLiteral("カット"), 0, 160);
    list->InsertColumn(1, QStringLiteral("枚数"), 0, 60);
    for (int i = 0; i < 5; ++i) {
        const int at = list->InsertItem(i, QStringLiteral("C%1").arg(i + 1, 3, 10, QChar(u'0')));
        list->SetItemText(at, 1, QString::number(24 - i));
        list->SetItemData(at, LPARAM(100 + i));
    }
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemData(2), 102);
    list->SetCheck(1);
    EXPECT_TRUE(list->GetCheck(1));
    EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), 0x2000u);
    EXPECT_FALSE(list->GetCheck(0));

    // Selection and caret: the view follows the items, and user selection comes back.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(4, LVIS_FOCUSED, LVIS_FOCUSED);
    QItemSelectionModel* sel = list->view()->selectionModel();
    EXPECT_TRUE(sel->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(sel->currentIndex().row(), 4);
    EXPECT_FALSE(sel->isRowSelected(4, QModelIndex()));
    sel->select(list->view()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(list->GetSelectedCount(), 2);
    EXPECT_EQ(list->GetNextItem(0, LVNI_SELECTED), 2);
    EXPECT_NE(std::count(parent.codes.begin(), parent.codes.end(), LVN_ITEMCHANGED), 0);

    // Sorting with the callback, descending by item data.
    ASSERT_TRUE(list->SortItems(byData, 1));
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("C005"));
    EXPECT_EQ(list->GetItemData(4), 100);

    // Label edits: the parent refuses one, takes the next.
    parent.acceptEdit = false;
    list->finishLabelEdit(0, QStringLiteral("X"));
    EXPECT_EQ(parent.lastEdit, QStringLiteral("X"));
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("C005"));
    parent.acceptEdit = true;
    list->finishLabelEdit(0, QStringLiteral("C005A"));
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("C005A"));
    EXPECT_TRUE(list->EditLabel(0));

    // Custom drawing over the tiles of the same items.
    std::vector<int> drawn;
    list->setCustomDraw([&](QPainter& p, const QRect& r, int item, int) {
        drawn.push_back(item);
        p.fillRect(QRect(r.right() - 8, r.top() + 2, 6, 6), Qt::red);
    });
    list->SetView(LV_VIEW_TILE);
    EXPECT_EQ(list->GetView(), UINT(LV_VIEW_TILE));
    parent.widget()->show();
    const QImage grab = parent.widget()->grab().toImage();
    EXPECT_FALSE(drawn.empty());
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/list-tiles.png")));
    int red = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            red += grab.pixel(x, y) == 0xFFFF0000u;
    EXPECT_GT(red, 20);
    EXPECT_TRUE(list->view()->selectionModel()->isRowSelected(2, QModelIndex())); // the selection kept its item
    list.reset();
    parent.DestroyWindow();
}

// Keys on either view reach the parent as LVN_KEYDOWN, and Return or Enter
// besides as NM_RETURN, whatever the modifiers but Alt (a system key).
TEST(ListCtrl, ReturnAndEnterOnAViewNotifyTheParent)
{
    AfxTest::ThreadScope scope;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(new QWidget));
    parent.widget()->resize(300, 200);
    auto list = CListCtrl::make(&parent, 3002, LV_VIEW_DETAILS);
    list->widget()->setGeometry(0, 0, 300, 200);
    list->InsertColumn(0, QStringLiteral("セル"), 0, 120);
    for (int i = 0; i < 3; ++i)
        list->InsertItem(i, QStringLiteral("A%1").arg(i + 1));
    parent.widget()->show();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, {LVN_KEYDOWN, NM_RETURN}},
        {Qt::Key_Enter, Qt::KeypadModifier, {LVN_KEYDOWN, NM_RETURN}},
        {Qt::Key_Return, Qt::ControlModifier, {LVN_KEYDOWN, NM_RETURN}},
        {Qt::Key_Return, Qt::AltModifier, {LVN_KEYDOWN}},
        {Qt::Key_Down, Qt::NoModifier, {LVN_KEYDOWN}},
        {Qt::Key_Space, Qt::NoModifier, {LVN_KEYDOWN}},
    };
    for (UINT view : {UINT(LV_VIEW_DETAILS), UINT(LV_VIEW_TILE)}) {
        list->SetView(view);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "view " << view << ", key " << c.key << ", modifiers " << c.modifiers);
            parent.codes.clear();
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
            QCoreApplication::sendEvent(list->view(), &press);
            // The selection the keys move is not asked about here.
            std::erase(parent.codes, UINT(LVN_ITEMCHANGED));
            EXPECT_EQ(parent.codes, c.codes);
        }
    }
    list.reset();
    parent.DestroyWindow();
}

namespace {

// A report list of check boxes with rows A, B, C, none ticked.
std::unique_ptr<CListCtrl> checkList(Parent& parent)
{
    auto list = CListCtrl::make(&parent, 3003, LV_VIEW_DETAILS);
    list->widget()->setGeometry(0, 0, 300, 200);
    list->SetExtendedStyle(LVS_EX_CHECKBOXES);
    list->InsertColumn(0, QStringLiteral("セル"), 0, 120);
    for (const char* text : {"A", "B", "C"})
        list->InsertItem(list->GetItemCount(), QString::fromLatin1(text));
    return list;
}

ListItems itemsOf(std::initializer_list<const char*> texts)
{
    ListItems items;
    for (const char* text : texts)
        items.insert(items.count(), QString::fromLatin1(text));
    return items;
}

std::vector<bool> checks(const CListCtrl& list)
{
    std::vector<bool> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetCheck(i));
    return out;
}

} // namespace

// A tick of a row's box by the user (in the report or the list view) is
// applied on the loop's next turn; a refill of the list before then leaves it unapplied, so that it never
// lands on whatever row now stands at its index.
TEST(ListCtrl, ATickThatMeetsARefillIsNotAppliedToTheRowNowAtItsIndex)
{
    AfxTest::ThreadScope scope;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(new QWidget));
    parent.widget()->resize(300, 200);
    struct Case {
        const char* name;
        std::function<void(CListCtrl&)> refill;
    };
    const Case cases[] = {
        {"all rows replaced",
         [](CListCtrl& l) {
             l.ReplaceItems(itemsOf({"C", "A", "B"}));
         }},
        {"a row deleted", [](CListCtrl& l) { l.DeleteItem(0); }},
        {"a row inserted", [](CListCtrl& l) { l.InsertItem(0, QStringLiteral("Z")); }},
    };
    // As a click on a row's box does, in the report or the list view.
    const auto tickRow = [](CListCtrl& list, int row) {
        if (auto* tree = qobject_cast<QTreeWidget*>(list.view()))
            tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
        else if (auto* items = qobject_cast<QListWidget*>(list.view()))
            items->item(row)->setCheckState(Qt::Checked);
        else
            ADD_FAILURE() << "no view";
    };
    for (const UINT view : {UINT(LV_VIEW_DETAILS), UINT(LV_VIEW_LIST)})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", view " << view);
            auto list = checkList(parent);
            list->SetView(view);
            parent.widget()->show();
            tickRow(*list, 0);
            c.refill(*list);
            QCoreApplication::processEvents();
            EXPECT_EQ(checks(*list), std::vector<bool>(std::size_t(list->GetItemCount()), false));
            // Without a refill the tick is taken.
            tickRow(*list, 1);
            QCoreApplication::processEvents();
            EXPECT_TRUE(list->GetCheck(1));
            list.reset();
        }
    parent.DestroyWindow();
}

namespace {

// Qt's warnings while alive.
struct QtWarnings {
    QtWarnings() : previous(qInstallMessageHandler(&keep)) { current = this; }
    ~QtWarnings()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (current && type == QtWarningMsg)
            current->texts.push_back(text);
        if (current && current->previous)
            current->previous(type, context, text);
    }
    static inline QtWarnings* current = nullptr;
    QtMessageHandler previous;
    std::vector<QString> texts;
};

bool openEditor(const CListCtrl& list)
{
    for (const QLineEdit* edit : list.view()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return true;
    return false;
}

} // namespace

// The parent hears of a label edit after the view has closed its editor,
// ended by Return, by a click elsewhere or by EndLabelEdit: its answer may
// refill the list or run a loop of its own (a box) with no editor left
// open on a row that the refill drops.
TEST(ListCtrl, ALabelEditIsToldOnceItsEditorIsClosed)
{
    AfxTest::ThreadScope scope;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(new QWidget));
    parent.widget()->resize(300, 200);
    auto* elsewhere = new QLineEdit(parent.widget());
    elsewhere->setGeometry(0, 210, 100, 20);
    enum class End { Return, FocusElsewhere, EndLabelEdit };
    for (const End end : {End::Return, End::FocusElsewhere, End::EndLabelEdit}) {
        SCOPED_TRACE(int(end));
        QtWarnings warnings;
        auto list = checkList(parent);
        parent.widget()->show();
        parent.widget()->activateWindow();
        ASSERT_TRUE(Kestrova::Test::waitUntilActive(parent.widget()));
        std::vector<bool> editorOpen;
        parent.onEndEdit = [&] {
            editorOpen.push_back(openEditor(*list));
            list->ReplaceItems(itemsOf({"B", "C", "D"}));
        };
        parent.lastEdit.clear();
        ASSERT_TRUE(list->EditLabel(0));
        auto* edit = list->view()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("D"));
        if (end == End::Return) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &press);
        } else if (end == End::FocusElsewhere) {
            elsewhere->setFocus(Qt::MouseFocusReason);
        } else {
            list->EndLabelEdit();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(parent.lastEdit, QStringLiteral("D"));
        EXPECT_EQ(editorOpen, std::vector<bool>{false}) << "told once, the editor closed";
        EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("B")) << "the refill stands";
        for (const QString& text : warnings.texts)
            ADD_FAILURE() << text.toStdString();
        parent.onEndEdit = nullptr;
        list.reset();
    }
    parent.DestroyWindow();
}
