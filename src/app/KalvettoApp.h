// The application object: settings, the recent-file list, the shell, the command line.
#pragma once

#include <QApplication>

#include <memory>

struct CShellParts;
class QSettings;

class CKalvettoApp : public QApplication {
    Q_OBJECT
  public:
    CKalvettoApp(int& argc, char** argv);
    ~CKalvettoApp() override;

    // Start-up; false when the file of the command line cannot be opened, which ends the run.
    bool InitInstance();

  private:
    std::unique_ptr<QSettings> m_pSettings;
    std::unique_ptr<CShellParts> m_pShell;
};
