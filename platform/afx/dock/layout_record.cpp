#include "afx/dock/layout_record.h"

#include "afx/app/settings_store.h"

#include <QList>

QByteArray DockLayoutRecord::encodePanes() const
{
    QByteArray text;
    for (const auto& [id, state] : panes)
        text += QByteArray::number(id) + ':' + QByteArray::number(state.autoHideSide) + ':' + (state.visible ? '1' : '0')
                + ';';
    return text;
}

std::map<unsigned, DockLayoutRecord::PaneState> DockLayoutRecord::decodePanes(const QByteArray& text)
{
    std::map<unsigned, PaneState> panes;
    for (const QByteArray& entry : text.split(';')) {
        const QList<QByteArray> parts = entry.split(':');
        if (parts.size() != 3)
            continue;
        bool okId = false, okSide = false;
        const unsigned id = parts[0].toUInt(&okId);
        const unsigned side = parts[1].toUInt(&okSide);
        if (!okId || !okSide || (parts[2] != "0" && parts[2] != "1"))
            continue;
        panes[id] = PaneState{side, parts[2] == "1"};
    }
    return panes;
}

bool DockLayoutRecord::write(CSettingsStore& store, const QString& key) const
{
    if (!store.CreateKey(key))
        return false;
    const bool ok = store.Write(QStringLiteral("Version"), currentVersion)
                    && store.Write(QStringLiteral("WindowState"), windowState)
                    && store.Write(QStringLiteral("Panes"), encodePanes());
    store.Close();
    return ok;
}

std::optional<DockLayoutRecord> DockLayoutRecord::read(CSettingsStore& store, const QString& key, bool* damaged)
{
    if (damaged)
        *damaged = false;
    if (!store.Open(key))
        return std::nullopt;
    int version = 0;
    DockLayoutRecord record;
    QByteArray panes;
    const bool complete = store.Read(QStringLiteral("Version"), version)
                          && store.Read(QStringLiteral("WindowState"), record.windowState);
    store.Read(QStringLiteral("Panes"), panes);
    store.Close();
    if (!complete || version != currentVersion || record.windowState.isEmpty()) {
        if (damaged)
            *damaged = true;
        return std::nullopt;
    }
    record.panes = decodePanes(panes);
    return record;
}

void DockLayoutRecord::setAside(CSettingsStore& store, const QString& key)
{
    QByteArray state, panes;
    int version = 0;
    if (store.Open(key)) {
        store.Read(QStringLiteral("WindowState"), state);
        store.Read(QStringLiteral("Panes"), panes);
        store.Read(QStringLiteral("Version"), version);
        store.Close();
    }
    if (store.CreateKey(key + QStringLiteral("-damaged"))) {
        store.Write(QStringLiteral("Version"), version);
        store.Write(QStringLiteral("WindowState"), state);
        store.Write(QStringLiteral("Panes"), panes);
        store.Close();
    }
    store.DeleteKey(key);
}

QByteArray DockLayoutRecord::encodeButtons(const std::vector<unsigned>& buttons)
{
    QByteArray text;
    for (const unsigned id : buttons) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(id);
    }
    return text;
}

std::vector<unsigned> DockLayoutRecord::decodeButtons(const QByteArray& text)
{
    std::vector<unsigned> buttons;
    for (const QByteArray& entry : text.split(',')) {
        bool ok = false;
        const unsigned id = entry.trimmed().toUInt(&ok);
        if (ok && id <= 65535)
            buttons.push_back(id);
    }
    return buttons;
}
