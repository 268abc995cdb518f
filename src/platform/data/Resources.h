#pragma once
// Loading by resource path: templates registered by the scene code under the names the game
// asks for ("CommonUI", "Popup/Popup_Exit"), and the folders of generated and packaged files.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Template.h"

class Resources {
public:
    Resources() = delete;

    // Makes a template loadable under path; registering a path again replaces it.
    static void RegisterTemplate(std::string path, Template source);
    // The template registered under path, or null (with an error logged) when there is none.
    static const Template* LoadTemplate(std::string_view path);
    // True when a template is registered under path.
    static bool HasTemplate(std::string_view path);

    // Folder of the generated art and sound: the one set by SetAssetDir, else $<APP>_ASSET_DIR,
    // else "assets" beside the executable, else the installed data folder's, else the folder the
    // build generated.
    static std::filesystem::path AssetDir();
    // Sets the art and sound folder (the engine hands in EngineOptions::assetDir); empty unsets it.
    static void SetAssetDir(std::filesystem::path folder);
    // A file under AssetDir().
    static std::filesystem::path AssetPath(std::string_view relative);
    // A packaged data file (StreamingAssets): under $<APP>_STREAMING_DIR when set, else the first
    // StreamingAssets folder beside the executable or in the installed data folder, else the
    // source tree's.
    static std::filesystem::path DataFilePath(std::string_view name);
    // The packaged data folder as an address for WebRequest: its path on a desktop; in the
    // browser the page's own "data" folder beside it (page-relative) unless
    // $<APP>_STREAMING_DIR names one.
    static std::string DataFolderAddress();
    // The first of candidates that is a folder, or empty when none is.
    static std::filesystem::path FirstFolder(std::initializer_list<std::filesystem::path> candidates);
};
