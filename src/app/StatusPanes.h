// The five panes of the status bar: the message pane, which stretches, and four fact panes, each
// as wide as the wider of its template text and the widest text it can show.
#pragma once

#include <QString>

#include <array>

class QLabel;
class QStatusBar;

struct StatusFacts {
    int nWidth = 0;
    int nHeight = 0;
    int nDefaultTime = 0;
    int nFrameTime = 0;  // the current frame's own time; 0 means the default applies
    int nCurFrame = 0;   // 0-based
    int nFrameCount = 0;
};

class CStatusPanes {
  public:
    explicit CStatusPanes(QStatusBar& bar);

    void SetText(int nPane, const QString& text);
    QString Text(int nPane) const;
    // The texts of panes 1 to 4 for these facts.
    void Refresh(const StatusFacts& facts);
    static std::array<QString, 4> Format(const StatusFacts& facts);

    QLabel* Pane(int nPane) const { return m_panes[static_cast<size_t>(nPane)]; }

  private:
    std::array<QLabel*, 5> m_panes{};
};
