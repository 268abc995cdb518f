/*
 * Keeps a process-wide table of templates by path and works out where asset and data files are
 * found on disk. Templates must be registered before they are looked up; a failed load logs an
 * error and yields null.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Templates by path; held by pointer so LoadTemplate results stay valid when more are added.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Templates() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    return templates;
}

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty path, which callers treat as "not
    // set".
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

void Resources::RegisterTemplate(std::string path, Template source) {
    auto& templates = Templates();
    const auto it = templates.find(path);
    // Registering a path again assigns into the existing Template, so pointers returned earlier
    // stay valid and see the new content.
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
    // The engine option wins over the environment variable, and the compiled-in directory is the
    // last resort.
    if (!Engine::options().assetDir.empty()) return Engine::options().assetDir;
    if (auto env = FromEnv("SALVO_ASSET_DIR"); !env.empty()) return env;
    return SALVO_ASSET_DIR;
}

std::filesystem::path Resources::AssetPath(std::string_view relative) { return AssetDir() / relative; }

std::filesystem::path Resources::DataFilePath(std::string_view name) {
    std::filesystem::path dir = FromEnv("SALVO_STREAMING_DIR");
    if (dir.empty()) dir = std::filesystem::path(SALVO_SOURCE_ASSET_DIR) / "StreamingAssets";
    return dir / name;
}
