// Dialog data exchange: CDataExchange walks a dialog's DoDataExchange in one
// direction, the DDX_ forms move values between controls and members, the
// DDV_ forms check them. A failed check (or a text that is no number) shows
// a box, puts the focus on the control that failed and throws
// CUserException, which UpdateData catches: the dialog stays open and
// nothing after the failing control is taken. Numbers are read and written
// in the C locale ("1.5", never "1,5"), surrounding spaces ignored.
#pragma once

#include "afx/dlg/dialog.h"

#include <optional>

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // The control of id, remembered as the one a failure points at; throws
    // CUserException (after a box) when the dialog has none.
    CWnd* PrepareCtrl(UINT id);
    CWnd* PrepareEditCtrl(UINT id) { return PrepareCtrl(id); }
    // Focus on the last prepared control, then CUserException.
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
    UINT lastControl = 0;
};

// Plain number rules of the exchange, in the C locale.
namespace NumberText {
std::optional<long long> parseInteger(const QString& text);
std::optional<double> parseDouble(const QString& text);
QString ofDouble(double value); // the shortest text that reads back exactly
// A typed number read as far as it goes: white space and one sign first,
// then the longest prefix that is a number ("12.5 %" is 12.5). Too large
// a number is an infinity of its sign; none at all, or "nan", is 0.
double leadingDouble(const QString& text);
} // namespace NumberText

void DDX_Text(CDataExchange* dx, UINT id, QString& value);
void DDX_Text(CDataExchange* dx, UINT id, int& value);
void DDX_Text(CDataExchange* dx, UINT id, unsigned& value);
void DDX_Text(CDataExchange* dx, UINT id, double& value);
void DDX_Text(CDataExchange* dx, UINT id, float& value);
void DDX_Check(CDataExchange* dx, UINT id, int& value);
void DDX_Check(CDataExchange* dx, UINT id, bool& value);
// The index of the checked button of the radio group that starts at id.
void DDX_Radio(CDataExchange* dx, UINT id, int& value);
void DDX_CBIndex(CDataExchange* dx, UINT id, int& value);
void DDX_CBString(CDataExchange* dx, UINT id, QString& value);
void DDX_LBIndex(CDataExchange* dx, UINT id, int& value);
void DDX_Slider(CDataExchange* dx, UINT id, int& value);

// Checks, on saving only.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned minimum, unsigned maximum);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum);
void DDV_MaxChars(CDataExchange* dx, const QString& value, int count);
