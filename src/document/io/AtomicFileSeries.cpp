#include "document/io/AtomicFileSeries.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "document/io/ArchiveFile.h"

CAtomicFileSeries::CAtomicFileSeries(std::vector<std::string> targets)
    : m_targets(std::move(targets)), m_files(m_targets.size()) {
    // Every target is checked before the first byte is written.
    for (const std::string& strTarget : m_targets)
        CheckSaveTarget(strTarget);
}

CAtomicFileSeries::~CAtomicFileSeries() = default;

void CAtomicFileSeries::Write(std::size_t i, const std::function<void(CArchive&)>& write) {
    auto pFile = std::make_unique<CAtomicFile>(m_targets.at(i));
    {
        CArchive ar(pFile->GetFile(), CArchive::Mode::Store);
        write(ar);
        ar.Flush();
    }
    pFile->Finish();
    // A file written again replaces its earlier temporary, which its destructor removes.
    m_files[i] = std::move(pFile);
}

void CAtomicFileSeries::Commit() {
    // Every file must be complete before the first one replaces anything.
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i]) {
            const std::string& strTarget = m_targets[i];
            throw CFileException("Cannot save \"" + strTarget + "\": " + std::strerror(ENOENT),
                                 strTarget, ENOENT);
        }
    }
    std::map<std::string, std::vector<std::string>> namesInFolder;
    for (const auto& pFile : m_files) {
        pFile->RenameIntoPlace();
        const std::string& strPath = pFile->GetWritePath();
        namesInFolder[FolderOfPath(strPath)].push_back(strPath.substr(strPath.rfind('/') + 1));
    }
    for (const auto& [strFolder, names] : namesInFolder)
        FinishRenames(strFolder, names);
}
