/*
 * Keeps absolute paths, newest first and without repeats, and stores them under File1 to File4 in
 * one settings group.
 */
#include "app/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const char* const kSection = "Recent File List";
}

void CRecentFileList::Add(const QString& strPath) {
    // Entries are compared as text, so a relative name must be made absolute to match its earlier
    // entry.
    const QString path = QFileInfo(strPath).absoluteFilePath();
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > kSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < m_paths.size())
        m_paths.removeAt(nIndex);
}

void CRecentFileList::ReadList(QSettings& settings) {
    m_paths.clear();
    settings.beginGroup(QString::fromLatin1(kSection));
    for (int i = 1; i <= kSize; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Gaps and repeats are skipped: a, empty, a, b reads as a, b.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths << path;
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const {
    settings.beginGroup(QString::fromLatin1(kSection));
    // An empty key clears the whole group, so a shortened list leaves no old entries behind.
    settings.remove(QString());
    for (int i = 0; i < m_paths.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), m_paths[i]);
    settings.endGroup();
    settings.sync();
}
