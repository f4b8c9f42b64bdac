// A folder of the test's own under the system's temporary folder, removed with all it holds when
// the test ends. ctest runs tests side by side, so each folder gets a name no other can take.
#pragma once

#include <stdlib.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// The names of what a folder holds, sorted, hidden ones included.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ScratchFolder {
  public:
    // Under root, for tests that need a particular file system.
    explicit ScratchFolder(const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
        std::string strTemplate = (root / "kalvetto-test-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::filesystem::filesystem_error("no scratch folder", root,
                                                    std::error_code(errno, std::generic_category()));
        m_path = strTemplate;
    }
    ~ScratchFolder() {
        // A test may have taken the write or search right away from a folder inside.
        GiveBackRights(m_path);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }
    std::string Str() const { return m_path.string(); }

    std::vector<std::string> Names() const;

  private:
    // Folders only, and never through a link: a link may lead out of the scratch folder.
    static void GiveBackRights(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->symlink_status(ec).type() == fs::file_type::directory)
                GiveBackRights(it->path());
        }
    }

    std::filesystem::path m_path;
};

inline std::vector<std::string> ScratchFolder::Names() const {
    return NamesIn(m_path);
}

}  // namespace testsupport
