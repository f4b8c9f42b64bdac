// The recent-file list: the last four animations opened or saved, most recent first, kept in
// the per-user settings between runs.
#pragma once

#include <QStringList>

class QSettings;

class CRecentFileList {
  public:
    static constexpr int kSize = 4;

    // Puts strPath at the top; an entry already in the list moves up, the oldest drops out.
    void Add(const QString& strPath);
    void Remove(int nIndex);
    const QStringList& Paths() const { return m_paths; }

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

  private:
    QStringList m_paths;
};
