// The dialog controls of the class library, each a CWnd on one Qt widget:
// CButton (QPushButton, or QCheckBox / QRadioButton for check and radio
// styles), CEdit (QLineEdit), CStatic (QLabel), CComboBox (QComboBox),
// CListBox (QListWidget), CSliderCtrl (QSlider with a selection range of
// its own), CScrollBar (QScrollBar), CSpinButtonCtrl (two arrow buttons
// that step the number of their buddy edit). Each sends its notifications to its parent as WM_COMMAND
// (code << 16 | id): BN_CLICKED, EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS,
// CBN_SELCHANGE, LBN_SELCHANGE;
// a slider sends WM_HSCROLL or WM_VSCROLL (SB_THUMBPOSITION | position << 16,
// lParam its handle) at every move, and SB_ENDSCROLL when a drag ends; a scroll bar sends WM_HSCROLL or WM_VSCROLL with
// the SB_ code of each move (the position in the high word for the thumb), an up-down control EN_CHANGE of its buddy
// after writing the buddy's text. makeControl builds a control of a dialog template's kind.
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>

#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QScrollBar;
class QSlider;

enum : UINT { WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115 };
enum : UINT {
    BN_CLICKED = 0,
    EN_CHANGE = 0x0300,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    CBN_SELCHANGE = 1,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBS_SORT = 0x0002,
    LBS_MULTIPLESEL = 0x0008,
    LBS_EXTENDEDSEL = 0x0800,
    LBS_NOSEL = 0x4000,
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_LEFT = 6,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, CB_ERR = -1, LB_ERR = -1 };

class CButton : public CWnd {
public:
    enum class Style { Push, DefaultPush, Check, Radio, Group };
    static std::unique_ptr<CButton> make(Style style, const QString& text, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    QAbstractButton* button() const;
    Style style() const { return style_; }
    // The radios made on parent from now on form a new exclusive group
    // (a template radio with WS_GROUP starts one); answers the group.
    static QButtonGroup* StartRadioGroup(CWnd* parent);

private:
    Style style_ = Style::Push;
};

class CEdit : public CWnd {
public:
    static std::unique_ptr<CEdit> make(const QString& text, CWnd* parent, UINT id);
    QLineEdit* edit() const;
    void SetLimitText(int limit);
    void SetSel(int start, int end);
    void SetReadOnly(bool readOnly = true);
    // EM_SHOWBALLOONTIP: a tool tip at the edit with a title and an icon
    // (TTI_ERROR a red mark); the last one shown is kept for its callers.
    struct Balloon {
        QString title, text;
        int icon = 0;
    };
    void ShowBalloonTip(const QString& title, const QString& text, int icon);
    const Balloon& lastBalloon() const { return balloon_; }
    int balloonCount() const { return balloons_; }

private:
    Balloon balloon_;
    int balloons_ = 0;
};
enum : int { TTI_NONE = 0, TTI_INFO = 1, TTI_WARNING = 2, TTI_ERROR = 3 };

// A multi-line edit (a template EDIT with ES_MULTILINE, 0x4), on
// QPlainTextEdit: text of several lines, scrolled inside the control.
class CMultiLineEdit : public CWnd {
public:
    static std::unique_ptr<CMultiLineEdit> make(const QString& text, CWnd* parent, UINT id);
    QPlainTextEdit* edit() const;
};

class CStatic : public CWnd {
public:
    static std::unique_ptr<CStatic> make(const QString& text, CWnd* parent, UINT id);
    QLabel* label() const;
};

class CComboBox : public CWnd {
public:
    static std::unique_ptr<CComboBox> make(CWnd* parent, UINT id, bool editable = false);
    // Makes the window of this object on combo (owned from now on), so
    // classes built on the control bring a widget of their own.
    bool Create(QComboBox* combo, CWnd* parent, UINT id);
    // CBS_SORT: AddString puts each text at its place in order.
    void SetSorted(bool sorted) { sorted_ = sorted; }
    QComboBox* combo() const;
    int AddString(const QString& text);
    // At index (-1: the end), never sorted; answers the index or CB_ERR.
    int InsertString(int index, const QString& text);
    // Answers the items left, or CB_ERR for an index outside the list.
    int DeleteString(int index);
    // The first item from after start (-1: from the top, wrapping round)
    // whose text equals text ignoring case; CB_ERR when none.
    int FindStringExact(int start, const QString& text) const;
    // The text of an item; CB_ERR (and text emptied) outside the list.
    int GetLBText(int index, QString& text) const;
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    void ResetContent();

private:
    bool sorted_ = false;
};

class CListBox : public CWnd {
public:
    // style: LBS_SORT keeps the rows in text order (AddString places each
    // text ignoring case, comparing digits as characters: "a10" before
    // "a2"), LBS_EXTENDEDSEL allows several selected rows (shift and
    // control clicks). Item data is kept in Qt::UserRole.
    static std::unique_ptr<CListBox> make(CWnd* parent, UINT id, UINT style = 0);
    QListWidget* list() const;
    bool IsSorted() const { return sorted_; }
    // The row order of the sorted style: a negative, zero or positive value.
    static int CompareRows(const QString& a, const QString& b);
    int AddString(const QString& text);
    // At index (-1: the end), never sorted; answers the index or LB_ERR.
    int InsertString(int index, const QString& text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    // Several selections: the number of selected rows; LB_ERR on a
    // single-selection box.
    int GetSelCount() const;
    // The selected rows, ascending, at most maxItems.
    int GetSelItems(int maxItems, int* items) const;
    // Whether the row is selected (0 or 1); LB_ERR outside the list.
    int GetSel(int index) const;
    // Selects (or clears) row index; -1 for every row. The caret stays.
    int SetSel(int index, bool select = true);
    // Selects (or clears) the rows first..last, in either order.
    int SelItemRange(bool select, int first, int last);
    // The caret (focus row), apart from the selection; LB_ERR when none.
    int GetCaretIndex() const;
    // Moves the caret without touching the selection, scrolling it into
    // view.
    int SetCaretIndex(int index, bool scroll = true);
    // The first visible row (0 for an empty box).
    int GetTopIndex() const;
    int SetTopIndex(int index);
    void SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int DeleteString(int index);
    void ResetContent();
    // LB_SETTABSTOPS: tab stops in dialog units of the box's font, at
    // which a row's tabs stand; false when none is given. A tab moves the
    // text on to the first stop past it, past the last stop to the next
    // multiple of eight average character widths; one stop alone is the
    // distance between stops.
    bool SetTabStops(const std::vector<int>& dialogUnits);
    // The stops in pixels; empty until set (tabs are then Qt's).
    const std::vector<int>& TabStops() const { return tabStops_; }
    // The left edge of each tab-separated piece of a row, from the pieces'
    // widths, the stops and the width between default stops (pixels from
    // the text's start).
    static std::vector<int> TabbedPieceLefts(const std::vector<int>& widths, const std::vector<int>& stops,
                                             int defaultWidth);

private:
    bool sorted_ = false;
    std::vector<int> tabStops_;
};

// A slider on QSlider with a selection range: once set, the range is drawn
// as a highlighted segment of the channel with a small mark at each end
// (on the tick side); ClearSel removes it.
class CSliderCtrl : public CWnd {
public:
    static std::unique_ptr<CSliderCtrl> make(CWnd* parent, UINT id, bool vertical = false);
    // Makes the window of this object on slider (owned from now on).
    bool Create(QSlider* slider, CWnd* parent, UINT id);
    QSlider* slider() const;
    void SetRange(int low, int high, bool redraw = false);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    // The selection range, kept within the slider's range.
    void SetSelection(int start, int end);
    void GetSelection(int& start, int& end) const;
    void ClearSel(bool redraw = false);
    bool hasSelection() const { return selShown_; }

private:
    int selStart_ = 0, selEnd_ = 0;
    bool selShown_ = false;
    QObject* selectionPainter_ = nullptr; // owned by the slider
};

// A scroll bar whose moves its parent decides: each move is sent as
// WM_HSCROLL (WM_VSCROLL when vertical), and the parent sets the position.
class CScrollBar : public CWnd {
public:
    static std::unique_ptr<CScrollBar> make(CWnd* parent, UINT id, bool vertical = false);
    QScrollBar* scrollBar() const;
    void SetScrollRange(int minimum, int maximum, bool redraw = true);
    void GetScrollRange(int* minimum, int* maximum) const;
    int SetScrollPos(int pos, bool redraw = true); // answers the old position
    int GetScrollPos() const;

private:
    bool vertical_ = false;
};

// The step of an up-down control held down for elapsedMs: the step of the
// last entry whose seconds have passed (the first entry's seconds are 0).
struct UDACCEL {
    UINT nSec;
    UINT nInc;
};
int SpinStepAfter(const std::vector<UDACCEL>& accel, long long elapsedMs);

// An up-down control on its buddy edit: each press (and each repeat while
// held) steps the buddy's number by the acceleration's step, within the
// range, writes it as text and tells the parent EN_CHANGE of the buddy.
class CSpinButtonCtrl : public CWnd {
public:
    static std::unique_ptr<CSpinButtonCtrl> make(CWnd* parent, UINT id);
    void SetBuddy(CEdit* buddy) { buddy_ = buddy; }
    CEdit* GetBuddy() const { return buddy_; }
    void SetRange32(int low, int high);
    void GetRange32(int& low, int& high) const;
    void SetAccel(std::vector<UDACCEL> accel) { accel_ = std::move(accel); }
    const std::vector<UDACCEL>& GetAccel() const { return accel_; }
    // One step up (direction 1) or down (-1) after being held elapsedMs.
    void step(int direction, long long elapsedMs);

private:
    CEdit* buddy_ = nullptr;
    int low_ = 0, high_ = 100;
    std::vector<UDACCEL> accel_{{0, 1}};
};

// A control of a template kind ("BUTTON", "DEFPUSHBUTTON", "CHECKBOX",
// "RADIOBUTTON", "GROUPBOX", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "TABCONTROL",
// "SLIDER", "SCROLLBAR" (0x1 vertical), "UPDOWN", "PROGRESS"); nullptr for a
// kind the layer does not know.
std::unique_ptr<CWnd> makeControl(const QString& kind, const QString& text, unsigned style, CWnd* parent, UINT id);
