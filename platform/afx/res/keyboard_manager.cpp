#include "afx/res/keyboard_manager.h"

namespace {

struct KeyDisplay {
    bool all = false;
    QString delimiter = QStringLiteral("; ");
};

KeyDisplay& display()
{
    static KeyDisplay state;
    return state;
}

} // namespace

void CKeyboardManager::ShowAllAccelerators(bool showAll, const QString& delimiter)
{
    display().all = showAll;
    display().delimiter = delimiter;
}

bool CKeyboardManager::IsShowAllAccelerators() { return display().all; }

QString CKeyboardManager::FindDefaultAccelerator(const std::vector<Resources::Accelerator>& table, unsigned id)
{
    QString text;
    for (const Resources::Accelerator& key : table) {
        if (key.command != id || key.keys.isEmpty())
            continue;
        if (!text.isEmpty())
            text += display().delimiter;
        text += key.keys.toString(QKeySequence::NativeText);
        if (!display().all)
            break;
    }
    return text;
}
