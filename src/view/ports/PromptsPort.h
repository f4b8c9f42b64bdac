#pragma once
// Message boxes the view shows. Texts are UTF-8.

#include <string>

enum class PromptAnswer { Ok, Cancel };

class IPromptsPort {
  public:
    virtual ~IPromptsPort() = default;
    // A question with OK and Cancel buttons; closing the box counts as Cancel.
    virtual PromptAnswer ConfirmOkCancel(const std::string& strText,
                                         const std::string& strCaption) = 0;
    // A message with an OK button.
    virtual void MessageBox(const std::string& strText, const std::string& strCaption) = 0;
};
