#include "afx/cmd/message_map.h"

#include "afx/cmd/cmd_ui.h"

#include <functional>
#include <unordered_map>

namespace {

// Maps are constant tables, so an answer once found holds for the run: each
// thread remembers its answers (update passes ask the same ids again and
// again, through long chains of maps).
struct LookupKey {
    const MessageMap* map;
    UINT id;
    int code;
    bool operator==(const LookupKey&) const = default;
};

struct LookupHash {
    std::size_t operator()(const LookupKey& k) const noexcept
    {
        return std::hash<const void*>()(k.map) ^ (std::size_t(k.id) * 0x9E3779B97F4A7C15ull) ^ std::size_t(k.code);
    }
};

const MessageMapEntry* searchCommand(const MessageMap* first, UINT id, int code)
{
    for (const MessageMap* map = first; map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& entry : map->entries)
            if (entry.servesCommand(id, code))
                return &entry;
    return nullptr;
}

} // namespace

const MessageMapEntry* MessageMap::findCommand(UINT id, int code) const
{
    thread_local std::unordered_map<LookupKey, const MessageMapEntry*, LookupHash> answers;
    const LookupKey key{this, id, code};
    if (const auto it = answers.find(key); it != answers.end())
        return it->second;
    const MessageMapEntry* entry = searchCommand(this, id, code);
    if (answers.size() > 65536)
        answers.clear(); // bounded: ids come from the program's tables
    answers.emplace(key, entry);
    return entry;
}

static const MessageMap* nextMap(const MessageMap* map) { return map->base ? map->base() : nullptr; }

const MessageMapEntry* MessageMap::findMessage(UINT message) const
{
    for (const MessageMap* map = this; map; map = nextMap(map))
        for (const MessageMapEntry& entry : map->entries)
            if (entry.kind == MessageMapEntry::Kind::Message && entry.message == message)
                return &entry;
    return nullptr;
}

namespace MessageMapDetail {

bool runUpdate(CCmdUI* ui, void (*call)(CCmdTarget&, CCmdUI*), CCmdTarget& target)
{
    ui->m_bContinueRouting = false;
    call(target, ui);
    return !ui->m_bContinueRouting;
}

} // namespace MessageMapDetail
