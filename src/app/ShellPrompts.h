// What the file commands ask the user: the save prompt, the file dialogs and the failure
// messages. The Qt implementation shows message boxes and file dialogs; tests script answers.
#pragma once

#include <QString>

#include <optional>

class QWidget;

enum class SaveAnswer { Yes, No, Cancel };

class IShellPrompts {
  public:
    virtual ~IShellPrompts() = default;
    // "Save changes to %1?" with Yes, No and Cancel; closing the box counts as Cancel.
    virtual SaveAnswer AskSaveChanges(const QString& strName) = 0;
    // A failure of a file command, with the system's detail (may be empty).
    virtual void ShowFileError(const QString& strText, const QString& strDetail) = 0;
    // One of the system's own messages, with the caption "Error".
    virtual void ShowError(const QString& strText) = 0;
    // The file to open, or none when the dialog is cancelled.
    virtual std::optional<QString> GetOpenPath() = 0;
    // The file to save to, starting from strProposed, or none when cancelled.
    virtual std::optional<QString> GetSavePath(const QString& strProposed) = 0;
};

class CQtShellPrompts : public IShellPrompts {
  public:
    explicit CQtShellPrompts(QWidget* pParent) : m_pParent(pParent) {}
    SaveAnswer AskSaveChanges(const QString& strName) override;
    void ShowFileError(const QString& strText, const QString& strDetail) override;
    void ShowError(const QString& strText) override;
    std::optional<QString> GetOpenPath() override;
    std::optional<QString> GetSavePath(const QString& strProposed) override;

  private:
    QWidget* m_pParent;
};
