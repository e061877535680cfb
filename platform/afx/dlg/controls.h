// The dialog controls of the class library, each a CWnd on one Qt widget:
// CButton (QPushButton, or QCheckBox / QRadioButton for check and radio
// styles), CEdit (QLineEdit), CStatic (QLabel), CComboBox (QComboBox),
// CListBox (QListWidget), CSliderCtrl (QSlider with a selection range of
// its own). Each sends its notifications to its parent as WM_COMMAND
// (code << 16 | id): BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, LBN_SELCHANGE;
// a slider sends WM_HSCROLL or WM_VSCROLL (SB_THUMBPOSITION | position << 16,
// lParam its handle).
// makeControl builds a control of a dialog template's kind.
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>

#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QSlider;

enum : UINT { WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115 };
enum : UINT {
    BN_CLICKED = 0,
    EN_CHANGE = 0x0300,
    CBN_SELCHANGE = 1,
    LBN_SELCHANGE = 1,
    SB_THUMBPOSITION = 4,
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
};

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
    static std::unique_ptr<CListBox> make(CWnd* parent, UINT id);
    QListWidget* list() const;
    int AddString(const QString& text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
};

// A slider with a selection range (drawn as a band beside the groove).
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

private:
    int selStart_ = 0, selEnd_ = 0;
};

// A control of a template kind ("BUTTON", "DEFPUSHBUTTON", "CHECKBOX",
// "RADIOBUTTON", "GROUPBOX", "EDIT", "STATIC", "COMBOBOX", "LISTBOX",
// "SLIDER"); nullptr for a kind the layer does not know.
std::unique_ptr<CWnd> makeControl(const QString& kind, const QString& text, unsigned style, CWnd* parent, UINT id);
