// What a save leaves beside the file it saves: its temporary ("<file>.saving-PID-N") is renamed
// onto the file when the save ends, so none may stand there after it, whether it ended saved or
// refused.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> savesLeftBeside(const std::string& file) {
    const std::filesystem::path p(file);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    const std::string mark = p.filename().string() + ".saving-";
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (const std::string name = e.path().filename().string(); name.rfind(mark, 0) == 0)
            left.push_back(name);
    return left;
}
