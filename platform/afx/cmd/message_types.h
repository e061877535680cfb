// The framework's message vocabulary: the integer types of message
// parameters, window handles as registry ids, the message numbers the
// program's windows use and the MSG record that pre-translation sees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// A window handle is the id under which a CWnd is registered; ids are never
// reused, so a message to a window that has closed finds nobody and is
// dropped. The null handle is 0.
enum class HWND : std::uint64_t {};
inline constexpr HWND nullHwnd{};

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// What a message may own besides its two parameters: freed with the
// message, whether or not it was delivered.
struct MessagePayload {
    virtual ~MessagePayload() = default;
};

// The paths a file message carries (any length).
struct PathsPayload : MessagePayload {
    explicit PathsPayload(std::u16string first, std::u16string second = {})
        : path(std::move(first)), newPath(std::move(second))
    {
    }
    std::u16string path;
    std::u16string newPath;
};

struct MSG {
    HWND hwnd = nullHwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    unsigned time = 0;
    CPoint pt; // screen position of the pointer
};

enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_SHOWWINDOW = 0x0018,
    WM_NOTIFY = 0x004E,
    WM_CONTEXTMENU = 0x007B,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_POINTERUPDATE = 0x0245,
    WM_POINTERDOWN = 0x0246,
    WM_POINTERUP = 0x0247,
    WM_POINTERENTER = 0x0249,
    WM_POINTERLEAVE = 0x024A,
    WM_IDLEUPDATECMDUI = 0x0363,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

// The framework's registered messages: fixed numbers of ours in the range
// the system keeps for registered messages.
enum : UINT {
    AFX_WM_TOOLBARMENU = 0xC100,
    AFX_WM_RESETMENU,
    AFX_WM_CREATETOOLBAR,
    AFX_WM_RESETTOOLBAR,
    AFX_WM_CUSTOMIZETOOLBAR,
    AFX_WM_RESETKEYBOARD,
    AFX_WM_CHANGE_ACTIVE_TAB,
    AFX_WM_CHANGING_ACTIVE_TAB,
    AFX_WM_ON_GET_TAB_TOOLTIP,
    AFX_WM_CHANGEVISUALMANAGER,
};

// Mouse-message flags (wParam of the mouse messages).
enum : UINT { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

// Command codes of OnCmdMsg.
enum : int { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1 };

// The notification record of WM_NOTIFY.
struct NMHDR {
    HWND hwndFrom = nullHwnd;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// The OnCmdMsg code of a control notification.
constexpr int notifyCode(UINT code) { return int((WM_NOTIFY << 16) | (code & 0xFFFF)); }
