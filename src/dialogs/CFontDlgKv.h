// The text command's dialog: the font chooser with a multi-line text box at its foot. The box
// shows the text in the chosen face and size and takes the focus after each choice.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

class QFontDialog;
class QLabel;
class QListView;
class QPlainTextEdit;

// The upright style of normal weight and width among a face's styles.
QString RegularStyleOf(const QString& strFamily);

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

  protected:
    // Notes a press in the face list, so that only a face the user picks changes the style.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    void OnFontChoice(const QFont& font);
    void OnFamilyPicked();

    QFontDialog* m_pFontChooser = nullptr;
    QListView* m_pFaceList = nullptr;
    bool m_bUserInList = false;
    QLabel* m_stcText = nullptr;
    QPlainTextEdit* m_editText = nullptr;
    QFont m_fontText;
    QString m_strText;
};
