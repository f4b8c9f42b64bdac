// The About box: four credit rows with link buttons, OK, and the shortcut help text.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The shortcut help text as it is stored: Windows-1252 bytes with CRLF line breaks.
QByteArray LoadHelpText();
// Windows-1252 bytes as text.
QString DecodeWindows1252(const QByteArray& bytes);

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QPlainTextEdit* m_richText = nullptr;
    QPushButton* LinkButton(int nRow) const { return m_pLinks[nRow]; }
    QPushButton* OkButton() const { return m_pOk; }

  private:
    QPushButton* m_pLinks[4] = {};
    QPushButton* m_pOk = nullptr;
};
