/*
 * Stateless helpers for formatting, lookup and conversion that answer unusable input with a
 * fallback: white for a bad colour, 0 for a bad index, null for an unknown sprite, the raw screen
 * point when there is no camera. OpenLink also reports failure to the player, through a toast and
 * a sound.
 */
#include "shell/Utility.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CommonUI.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Byte of two hex digits at text[at], or -1.
int HexByte(std::string_view text, size_t at) {
    // Both reads are unchecked, so the caller must make sure that two characters exist at this
    // position; HexToColor tests the length first.
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

int ToByte(float channel) {
    // Clamping first keeps the result within two hex digits: 1.2 gives 255, while 0.5 gives 127.5
    // and rounds to 128.
    const float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<int>(std::lround(c * 255.0f));
}

}  // namespace

Color Utility::HexToColor(std::string_view hex) {
    std::string text;
    text.reserve(hex.size());
    for (size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == '#') continue;
        // Only a lower-case x counts, and the pair is dropped wherever it stands, not just in
        // front.
        if (hex[i] == '0' && i + 1 < hex.size() && hex[i + 1] == 'x') {
            ++i;
            continue;
        }
        text += hex[i];
    }
    // Text that is too short yields -1 here and so takes the same fallback as a bad digit.
    const int r = text.size() >= 6 ? HexByte(text, 0) : -1;
    const int g = text.size() >= 6 ? HexByte(text, 2) : -1;
    const int b = text.size() >= 6 ? HexByte(text, 4) : -1;
    // Six digits leave alpha opaque: "29d2af" gives 41, 210, 175 and 255 before the division.
    const int a = text.size() == 8 ? HexByte(text, 6) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) {
        Debug::LogWarning("Utility.HexToColor: '" + std::string(hex) + "' is not a colour; using white");
        return Color::white();
    }
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string Utility::ColorToHex(Color color) {
    // Eight digits and the terminating zero.
    char out[9];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X", ToByte(color.r), ToByte(color.g), ToByte(color.b),
                  ToByte(color.a));
    return out;
}

std::string Utility::ChangeThousandsSeparator(int myScore) {
    // Widened first: the magnitude of the smallest int does not fit an int.
    const long long value = myScore;
    unsigned long long magnitude =
        value < 0 ? static_cast<unsigned long long>(-value) : static_cast<unsigned long long>(value);
    // Ample room: an int has at most 10 digits, with 3 commas and a minus.
    char digits[32];
    int n = 0;
    int group = 0;
    // Digits come out lowest first and are reversed at the end: 1234 is collected as "432,1" and
    // returned as "1,234". The comma waits until another digit follows, so 123 gets none, and
    // testing after the body lets 0 produce "0".
    do {
        if (group == 3) {
            digits[n++] = ',';
            group = 0;
        }
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++group;
    } while (magnitude > 0);
    if (value < 0) digits[n++] = '-';
    std::string out;
    out.reserve(static_cast<size_t>(n));
    while (n > 0) out += digits[--n];
    return out;
}

void Utility::SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Utility::SetCount(Text* label, int value) {
    if (label) label->text = ChangeThousandsSeparator(value);
}

// A count of 0 also gives 0, so a caller with an empty list must check for that before using the
// index.
int Utility::IndexOrFirst(int index, int count) { return index >= 0 && index < count ? index : 0; }

Sprite* Utility::GetItemSprite(std::span<Sprite* const> sprites, std::string_view name) {
    for (Sprite* sprite : sprites)
        if (sprite && sprite->name() == name) return sprite;
    return nullptr;
}

bool Utility::CheckInternet() { return true; }

Vector2 Utility::GetScreenToWorldPosition(const Canvas* canvas, const Vector3& position) {
    // The canvas's own camera wins; the main camera serves a null canvas or one without a camera.
    const Camera* camera = canvas && canvas->worldCamera ? canvas->worldCamera : Camera::main();
    if (!camera) {
        Debug::LogWarning("Utility.GetScreenToWorldPosition: no camera; returning the screen point");
        return position.xy();
    }
    return camera->ScreenToWorldPoint(Vector3(position.x, position.y, 100.0f)).xy();
}

bool Utility::OpenLink(std::string_view url) {
    if (Application::OpenURL(url)) return true;
    CommonUI::Toast(kLinkFailedToast);
    SoundManager::Play(SoundList::sound_common_sfx_error);
    return false;
}

std::string Utility::StripToAlphanumeric(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Explicit ranges do not depend on the locale, and the bytes of non-ASCII characters fall
    // outside them.
    for (const char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out.push_back(c);
    return out;
}
