/*
 * Translates Qt keys, buttons and modifiers into virtual-key codes, MK_ flags and characters, and
 * keeps one byte of state per virtual key. The translations keep no state. The setters write a
 * shared table of atomics that GetKeyState and GetAsyncKeyState read. The table is indexed by
 * virtual-key code, so a Qt key has to go through virtualKey before setKeyDown.
 */
#include "afx/wnd/input_keys.h"

#include <array>
#include <atomic>

namespace {

// Down and toggle bits per virtual key; read from any thread.
std::array<std::atomic<unsigned char>, 256>& table()
{
    // Zero means up and not toggled.
    static std::array<std::atomic<unsigned char>, 256> keys{};
    return keys;
}

constexpr unsigned char downBit = 0x80;
constexpr unsigned char toggleBit = 0x01;

} // namespace

namespace InputKeys {

UINT virtualKey(int key, bool keypad)
{
    // The keypad is tried first: with it the 5 key gives 0x60 + 5 = 0x65, without it 0x35, the
    // character '5'. A keypad key not listed here goes on to the general tables below.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + UINT(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break; // Enter and the navigation keys as elsewhere
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Plus:
    case Qt::Key_Semicolon: return VK_OEM_PLUS;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    default: return 0;
    }
}

UINT mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

UINT charOf(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Under Ctrl letters and digits come from the key, not from the text: Ctrl+C gives 1 + 2 = 3,
    // with Shift or without. Other keys go on to the text.
    if (modifiers & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return UINT(1 + (key - Qt::Key_A));
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return UINT('0' + (key - Qt::Key_0));
    }
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit counts. Control characters give 0, except Enter, Tab, Backspace
    // and Esc.
    const char16_t c = text.at(0).unicode();
    if (c < 0x20 && c != u'\r' && c != u'\t' && c != u'\b' && c != 0x1B)
        return 0;
    return c;
}

bool isNavigationKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Escape;
}

void setKeyDown(UINT vk, bool down)
{
    // 0 is virtualKey's answer for a key without a code, so such a key leaves the table alone.
    if (vk == 0 || vk > 255)
        return;
    std::atomic<unsigned char>& state = table()[vk];
    unsigned char old = state.load();
    unsigned char next;
    // Tried again when another thread changed the byte in between; old then holds the new value.
    // Only the step from up to down flips the toggle: from 0x00 a press gives 0x81, auto-repeat
    // leaves 0x81, the release gives 0x01 and the next press 0x80.
    do {
        next = down ? (old | downBit) : (old & ~downBit);
        if (down && !(old & downBit))
            next ^= toggleBit;
    } while (!state.compare_exchange_weak(old, next));
}

void setModifiers(Qt::KeyboardModifiers modifiers)
{
    // Brings the table in line with the reported modifiers, even if the key's own press or release
    // never came. A change goes through setKeyDown, so a press found this way flips the toggle
    // too.
    auto keep = [](UINT vk, bool down) {
        if (bool(table()[vk].load() & downBit) != down)
            setKeyDown(vk, down);
    };
    keep(VK_SHIFT, modifiers & Qt::ShiftModifier);
    keep(VK_CONTROL, modifiers & Qt::ControlModifier);
    keep(VK_MENU, modifiers & Qt::AltModifier);
}

void setMouseButtons(Qt::MouseButtons buttons)
{
    auto keep = [](UINT vk, bool down) {
        if (bool(table()[vk].load() & downBit) != down)
            setKeyDown(vk, down);
    };
    keep(VK_LBUTTON, buttons & Qt::LeftButton);
    keep(VK_RBUTTON, buttons & Qt::RightButton);
    keep(VK_MBUTTON, buttons & Qt::MiddleButton);
}

void resetKeyTable()
{
    // Clears the toggles too, key by key: a reader on another thread may meet some keys cleared
    // and others not yet.
    for (auto& key : table())
        key = 0;
}

} // namespace InputKeys

short GetKeyState(int vk)
{
    if (vk <= 0 || vk > 255)
        return 0;
    const unsigned char state = table()[std::size_t(vk)].load();
    // The high bit makes the short negative while the key is down: state 0x81 gives 0x8001, which
    // is -32767.
    return short(((state & downBit) ? 0x8000 : 0) | (state & toggleBit));
}

short GetAsyncKeyState(int vk)
{
    if (vk <= 0 || vk > 255)
        return 0;
    return short((table()[std::size_t(vk)].load() & downBit) ? 0x8000 : 0);
}
