#include "platform/data/Resources.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"

namespace {

// Templates by path; held by pointer so LoadTemplate results stay valid when more are added.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Templates() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    return templates;
}

std::filesystem::path& AssetFolder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, Template source) {
    auto& templates = Templates();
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

std::filesystem::path Resources::AssetDir() {
    if (!AssetFolder().empty()) return AssetFolder();
    if (std::string env = AppInfo::EnvValue("ASSET_DIR"); !env.empty()) return env;
    return PLATFORM_BUILD_ASSET_DIR;
}

void Resources::SetAssetDir(std::filesystem::path folder) { AssetFolder() = std::move(folder); }

std::filesystem::path Resources::AssetPath(std::string_view relative) { return AssetDir() / relative; }

std::filesystem::path Resources::DataFilePath(std::string_view name) {
    std::filesystem::path dir = AppInfo::EnvValue("STREAMING_DIR");
    if (dir.empty()) dir = PLATFORM_SOURCE_DATA_DIR;
    return dir / name;
}

std::string Resources::DataFolderAddress() {
#ifdef __EMSCRIPTEN__
    if (std::string env = AppInfo::EnvValue("STREAMING_DIR"); !env.empty()) return env;
    return "data";
#else
    return DataFilePath("").string();
#endif
}
