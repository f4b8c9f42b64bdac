// The text command's dialog: the font chooser with a multi-line text box at its foot. The box
// shows the text in the chosen face and size and takes the focus after each choice.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

class QFontDialog;
class QLabel;
class QPlainTextEdit;

class CFontDlgKv : public QDialog {
    Q_OBJECT
  public:
    explicit CFontDlgKv(QWidget* pParent = nullptr);

    // The text typed, as it was when OK was pressed.
    QString GetText() const { return m_strText; }
    // The chooser's current choice.
    QFont GetCurrentFont() const;

    QFontDialog* FontChooser() const { return m_pFontChooser; }
    QPlainTextEdit* TextBox() const { return m_editText; }
    QLabel* TextLabel() const { return m_stcText; }

    void accept() override;

  private:
    void OnFontChoice(const QFont& font);

    QFontDialog* m_pFontChooser = nullptr;
    QLabel* m_stcText = nullptr;
    QPlainTextEdit* m_editText = nullptr;
    QFont m_fontText;
    QString m_strText;
};
