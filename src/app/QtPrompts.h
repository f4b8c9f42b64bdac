// The view's message boxes as Qt message boxes.
#pragma once

#include "view/ports/PromptsPort.h"

class QWidget;

class CQtPrompts : public IPromptsPort {
  public:
    explicit CQtPrompts(QWidget* pParent) : m_pParent(pParent) {}
    PromptAnswer ConfirmOkCancel(const std::string& strText,
                                 const std::string& strCaption) override;
    void MessageBox(const std::string& strText, const std::string& strCaption) override;

  private:
    // Parent of each box, not owned here; it must stay valid for as long as prompts may be shown.
    QWidget* m_pParent;
};
