#include "app/CommandActions.h"

#include <QAction>

#include "app/StringTable.h"

CCommandActions::CCommandActions(QObject* parent) : QObject(parent) {}

QAction* CCommandActions::Action(UINT nID) {
    auto it = m_actions.find(nID);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setData(nID);
    // Without a tooltip of its own a button would show the menu text; an id without one shows none.
    action->setToolTip(CommandTooltip(nID));
    connect(action, &QAction::triggered, this, [this, nID] { Send(nID); });
    m_actions.emplace(nID, action);
    return action;
}

void CCommandActions::SetHandlers(CommandHandler onCommand, UpdateHandler onUpdate) {
    m_onCommand = std::move(onCommand);
    m_onUpdate = std::move(onUpdate);
}

CCmdUI CCommandActions::Query(UINT nID) const {
    CCmdUI cmdUI(nID);
    if (m_onUpdate)
        m_onUpdate(cmdUI);
    return cmdUI;
}

bool CCommandActions::Send(UINT nID) {
    if (!Query(nID).m_bEnabled)
        return false;
    emit commandSent(nID);
    if (m_onCommand)
        m_onCommand(nID);
    return true;
}

void CCommandActions::Update(UINT nID) {
    auto it = m_actions.find(nID);
    if (it == m_actions.end())
        return;
    QAction* action = it->second;
    const CCmdUI cmdUI = Query(nID);
    action->setEnabled(cmdUI.m_bEnabled);
    if (cmdUI.m_bCheckSet) {
        // A check mark stays on the action once an update handler has spoken about it.
        action->setCheckable(true);
        action->setChecked(cmdUI.m_nCheck != 0);
    } else if (action->isCheckable()) {
        action->setChecked(false);
    }
}

void CCommandActions::UpdateAll() {
    for (const auto& entry : m_actions)
        Update(entry.first);
}
