// One QAction per command id: the menu item, the toolbar button and the accelerator of an id all
// trigger the same action, and its enabled and checked state is asked of the update handlers.
#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "view/CmdUI.h"

class QAction;

class CCommandActions : public QObject {
    Q_OBJECT
  public:
    using CommandHandler = std::function<void(UINT nID)>;
    using UpdateHandler = std::function<void(CCmdUI& cmdUI)>;

    explicit CCommandActions(QObject* parent = nullptr);

    // The action of nID, made on first use with the id's tooltip.
    QAction* Action(UINT nID);

    void SetHandlers(CommandHandler onCommand, UpdateHandler onUpdate);

    // Asks the update handlers; a command nobody speaks about is enabled.
    CCmdUI Query(UINT nID) const;
    // Sends nID when its update handler leaves it enabled; a disabled command is ignored.
    bool Send(UINT nID);
    // Brings every action's enabled and checked state up to date.
    void UpdateAll();
    void Update(UINT nID);

  signals:
    void commandSent(unsigned int nID);

  private:
    std::map<UINT, QAction*> m_actions;
    CommandHandler m_onCommand;
    UpdateHandler m_onUpdate;
};
