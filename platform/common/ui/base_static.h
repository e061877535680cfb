// BaseStatic: common's static text, on CStatic (a QLabel). One line, cut
// with an ellipsis at its end when it does not fit, on a background colour
// of its own when one is set (SetBackColor; red in the low byte, a set top
// byte means none and the parent shows through).
#pragma once

#include "afx/dlg/controls.h"

#include <cstdint>

namespace Kestrova {

class BaseStatic : public CStatic {
public:
    // A visible child of parent's widget (or of host when given).
    bool Create(const QString& text, CWnd* parent, UINT id, QWidget* host = nullptr);
    void SetWindowText(const QString& text);
    QString GetWindowText() const { return text_; }
    void SetBackColor(std::uint32_t color);
    std::uint32_t backColor() const { return backColor_; }

private:
    QString text_;
    std::uint32_t backColor_ = 0xFF000000u;
};

} // namespace Kestrova
