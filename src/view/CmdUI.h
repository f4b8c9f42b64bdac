#pragma once
// What an update handler may say about a command: enabled or not, checked or not. The shell
// passes one for each menu item, button or key it is about to show or run.

#include "view/CommandIds.h"

class CCmdUI {
  public:
    explicit CCmdUI(UINT nID = 0) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool bOn = true) {
        m_bEnabled = bOn;
        m_bEnableSet = true;
    }
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int nCheck = 1) {
        m_nCheck = nCheck;
        m_bCheckSet = true;
    }

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bEnableSet = false;  // an update handler spoke about enabling
    bool m_bCheckSet = false;   // an update handler spoke about the check mark
};
