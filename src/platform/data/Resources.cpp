/*
 * Keeps templates in one registry by path and works out which folders hold art, sound and packaged
 * data. Registering writes to a shared map, and loading hands out pointers into it. The folder
 * lookups go from the most explicit choice to the least: a value set in code or the environment,
 * then folders near the executable, then a path fixed at build time. A folder found by searching
 * is remembered, so the disk is searched once per kind of folder.
 */
#include "platform/data/Resources.h"

#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"

// The installed data folder, relative to the folder of the executable.
#ifndef PLATFORM_INSTALL_DATA_DIR
#define PLATFORM_INSTALL_DATA_DIR "../share/salvo"
#endif

namespace {

// Templates by path; held by pointer so LoadTemplate results stay valid when more are added.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Templates() {
    // Built on first use, so templates can be registered even while other globals are still being
    // set up. std::less<> lets find take a string_view without making a string.
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    return templates;
}

std::filesystem::path& AssetFolder() {
    static std::filesystem::path folder;
    return folder;
}

// The folder the running executable sits in; empty where the system cannot say.
std::filesystem::path ExecutableDir() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return exe.parent_path();
#endif
    return {};
}

// sub beside the executable (a relocated copy, the build tree), then in the installed data
// folder, then the folder the build was told about.
std::filesystem::path InstalledFolder(std::string_view sub, const std::filesystem::path& fallback) {
    const std::filesystem::path exeDir = ExecutableDir();
    // Without a known executable folder the two candidates below would be relative to the working
    // directory, so the search is skipped.
    if (exeDir.empty()) return fallback;
    // With the default data folder and an executable in /opt/bin, "assets" is looked for in
    // /opt/bin/assets, then in /opt/share/salvo/assets. The fallback is returned without checking
    // that it exists.
    const std::filesystem::path found =
        Resources::FirstFolder({exeDir / sub, exeDir / PLATFORM_INSTALL_DATA_DIR / sub});
    return found.empty() ? fallback : found;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, Template source) {
    auto& templates = Templates();
    // A known path has its template overwritten in place, so pointers LoadTemplate gave out
    // earlier stay valid and see the new content.
    const auto it = templates.find(path);
    if (it != templates.end())
        *it->second = std::move(source);
    else
        templates.emplace(std::move(path), std::make_unique<Template>(std::move(source)));
}

const Template* Resources::LoadTemplate(std::string_view path) {
    const auto& templates = Templates();
    const auto it = templates.find(path);
    if (it == templates.end()) {
        Debug::LogError("Resource not found: " + std::string(path));
        return nullptr;
    }
    return it->second.get();
}

bool Resources::HasTemplate(std::string_view path) { return Templates().find(path) != Templates().end(); }

std::filesystem::path Resources::FirstFolder(std::initializer_list<std::filesystem::path> candidates) {
    for (const auto& candidate : candidates) {
        // With an error_code, a candidate that cannot be examined counts as no folder instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal();
    }
    return {};
}

std::filesystem::path Resources::AssetDir() {
    if (!AssetFolder().empty()) return AssetFolder();
    if (std::string env = AppInfo::EnvValue("ASSET_DIR"); !env.empty()) return env;
    // Searched on the first call that gets this far and then kept; the two checks above run on
    // every call, so SetAssetDir still takes effect later.
    static const std::filesystem::path found = InstalledFolder("assets", PLATFORM_BUILD_ASSET_DIR);
    return found;
}

void Resources::SetAssetDir(std::filesystem::path folder) { AssetFolder() = std::move(folder); }

std::filesystem::path Resources::AssetPath(std::string_view relative) { return AssetDir() / relative; }

std::filesystem::path Resources::DataFilePath(std::string_view name) {
    const std::filesystem::path dir = AppInfo::EnvValue("STREAMING_DIR");
    if (!dir.empty()) return dir / name;
    static const std::filesystem::path found = InstalledFolder("StreamingAssets", PLATFORM_SOURCE_DATA_DIR);
    return found / name;
}

std::string Resources::DataFolderAddress() {
#ifdef __EMSCRIPTEN__
    if (std::string env = AppInfo::EnvValue("STREAMING_DIR"); !env.empty()) return env;
    return "data";
#else
    // Joining an empty name leaves the folder with a trailing separator, as in
    // /opt/share/salvo/StreamingAssets/.
    return DataFilePath("").string();
#endif
}
