#include "afx/res/keyboard_manager.h"

#include "afx/app/settings_store.h"
#include "afx/res/resources.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>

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

// Customised tables by resource id (user-interface thread only).
std::map<unsigned, std::vector<Resources::Accelerator>>& customTables()
{
    static std::map<unsigned, std::vector<Resources::Accelerator>> tables;
    return tables;
}

std::vector<Resources::Accelerator>& editableTable(unsigned id)
{
    auto& tables = customTables();
    auto found = tables.find(id);
    if (found == tables.end()) {
        const auto* resource = AfxLoadAccelerators(id);
        found = tables.emplace(id, resource ? *resource : std::vector<Resources::Accelerator>()).first;
    }
    return found->second;
}

QString stateKey(const QString& profile)
{
    return profile.isEmpty() ? QStringLiteral("KeyboardManager") : profile + QStringLiteral("/KeyboardManager");
}

// One line per key: the command in decimal, a tab, the key in portable text.
QByteArray encodeTable(const std::vector<Resources::Accelerator>& table)
{
    QByteArray text;
    for (const auto& key : table)
        text += QByteArray::number(key.command) + '\t' + key.keys.toString(QKeySequence::PortableText).toUtf8() + '\n';
    return text;
}

std::optional<std::vector<Resources::Accelerator>> decodeTable(const QByteArray& text)
{
    std::vector<Resources::Accelerator> table;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        const unsigned command = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        const QKeySequence keys =
            QKeySequence::fromString(QString::fromUtf8(line.mid(tab + 1)), QKeySequence::PortableText);
        if (!ok || command == 0 || keys.isEmpty())
            return std::nullopt;
        table.push_back({command, keys});
    }
    return table;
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

const std::vector<Resources::Accelerator>*
CKeyboardManager::TableInForce(unsigned id, const std::vector<Resources::Accelerator>* resourceTable)
{
    const auto found = customTables().find(id);
    return found != customTables().end() ? &found->second : resourceTable;
}

bool CKeyboardManager::AssignKey(unsigned id, unsigned command, const QKeySequence& keys)
{
    if (command == 0 || keys.isEmpty())
        return false;
    auto& table = editableTable(id);
    std::erase_if(table, [&](const Resources::Accelerator& key) { return key.keys == keys; });
    table.push_back({command, keys});
    return true;
}

bool CKeyboardManager::RemoveKey(unsigned id, unsigned command, const QKeySequence& keys)
{
    const auto* inForce = TableInForce(id, AfxLoadAccelerators(id));
    const bool held = inForce && std::any_of(inForce->begin(), inForce->end(), [&](const Resources::Accelerator& key) {
                          return key.command == command && key.keys == keys;
                      });
    if (!held)
        return false;
    std::erase_if(editableTable(id),
                  [&](const Resources::Accelerator& key) { return key.command == command && key.keys == keys; });
    return true;
}

unsigned CKeyboardManager::CommandOfKey(unsigned id, const QKeySequence& keys)
{
    if (const auto* table = TableInForce(id, AfxLoadAccelerators(id)))
        for (const Resources::Accelerator& key : *table)
            if (key.keys == keys)
                return key.command;
    return 0;
}

bool CKeyboardManager::IsCustomized(unsigned id) { return customTables().count(id) != 0; }

void CKeyboardManager::ResetAll() { customTables().clear(); }

bool CKeyboardManager::LoadState(const QString& profile)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    if (!store.Open(stateKey(profile)))
        return false;
    QString list;
    customTables().clear();
    if (!store.Read(QStringLiteral("Tables"), list))
        return true;
    for (const QString& entry : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const unsigned id = entry.toUInt(&ok);
        QByteArray text;
        if (!ok || !store.Read(QStringLiteral("Table%1").arg(id), text))
            continue;
        if (std::optional<std::vector<Resources::Accelerator>> table = decodeTable(text))
            customTables()[id] = std::move(*table);
    }
    return true;
}

bool CKeyboardManager::SaveState(const QString& profile)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    if (!store.CreateKey(stateKey(profile)))
        return false;
    QStringList ids;
    bool written = true;
    for (const auto& [id, table] : customTables()) {
        ids << QString::number(id);
        written = store.Write(QStringLiteral("Table%1").arg(id), encodeTable(table)) && written;
    }
    return store.Write(QStringLiteral("Tables"), ids.join(u',')) && written;
}
