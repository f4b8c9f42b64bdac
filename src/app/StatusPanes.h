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

    // The pane shows the text at once, even while a long task holds the window.
    void SetText(int nPane, const QString& text);
    QString Text(int nPane) const;
    // The texts of panes 1 to 4 for these facts, painted with the window's next painting: they
    // follow every frame of play, where painting each at once would hold the next frame back.
    void Refresh(const StatusFacts& facts);
    static std::array<QString, 4> Format(const StatusFacts& facts);

    QLabel* Pane(int nPane) const { return m_panes[static_cast<size_t>(nPane)]; }

  private:
    // False when the text was already there.
    bool Replace(int nPane, const QString& text);

    std::array<QLabel*, 5> m_panes{};
};
