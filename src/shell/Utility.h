#pragma once
// Helpers shared by every screen: number and colour formatting, list shuffling, sprite lookup
// and screen-to-world conversion.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

class Canvas;
class GameObject;
class Sprite;
class Text;

class Utility {
public:
    Utility() = delete;

    // Colour of "rrggbb" or "rrggbbaa" hex text ("#" and "0x" ignored); bad text logs and gives white.
    static Color HexToColor(std::string_view hex);
    // Eight upper-case hex digits: red, green, blue, alpha.
    static std::string ColorToHex(Color color);
    // Digits grouped in threes with commas, a leading minus for negatives ("-1,234").
    static std::string ChangeThousandsSeparator(int myScore);
    // A new list with the items in random order (the engine's random source); inputList is emptied.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& inputList);
    // Shows or hides object; a null object is left alone.
    static void SetShown(GameObject* object, bool shown);
    // label := value with thousands separators; a null label is left alone.
    static void SetCount(Text* label, int value);
    // index when it lies in 0..count-1, else 0 (a stored choice that picks nothing).
    static int IndexOrFirst(int index, int count);
    // First sprite whose name equals name, or null.
    static Sprite* GetItemSprite(std::span<Sprite* const> sprites, std::string_view name);
    // Opens a web page with the platform (never through a shell); when it cannot, a toast and
    // the error sound tell the player. True when the page was handed over.
    static bool OpenLink(std::string_view url);
    // The toast of a link that could not be opened.
    static constexpr std::string_view kLinkFailedToast = "Could not open the page.";
    // The text without every character outside 0-9, a-z and A-Z (nickname entry).
    static std::string StripToAlphanumeric(std::string_view text);
    // True when the network is reachable (a desktop build assumes it is).
    static bool CheckInternet();
    // World x, y that the canvas's camera (or the main camera) shows at a screen point, depth 100.
    static Vector2 GetScreenToWorldPosition(const Canvas* canvas, const Vector3& position);
};

template <class T>
std::vector<T> Utility::ShuffleList(std::vector<T>& inputList) {
    std::vector<T> randomList;
    randomList.reserve(inputList.size());
    while (!inputList.empty()) {
        const int index = Random::Range(0, static_cast<int>(inputList.size()));
        randomList.push_back(std::move(inputList[static_cast<size_t>(index)]));
        inputList.erase(inputList.begin() + index);
    }
    return randomList;
}
