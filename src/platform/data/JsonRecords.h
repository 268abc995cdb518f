#pragma once
// Reads a JSON array of objects into records, member by member name. A record type gives
// either
//     static T FromJson(const nlohmann::json& object);
// (read members with object.value("name", default): a wrong type there skips the record), or
//     static constexpr auto JsonFields() { return std::make_tuple(JsonField("name", &T::name), ...); }
// where every listed member must hold exactly its C++ kind (integer, number, bool, string).
// Missing members keep their defaults; a record with a member of the wrong type or range is
// skipped, with one warning per kind of fault; malformed text is refused as a whole. The text
// is read element by element, never as a whole document. No exception leaves ParseRecords.

#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/JsonArray.h"

// One member of T read from the object member `name`.
template <class T, class M>
struct JsonFieldBinding {
    std::string_view name;
    M T::*member;
};

// Binds an object member name to a data member (for JsonFields lists).
template <class T, class M>
constexpr JsonFieldBinding<T, M> JsonField(std::string_view name, M T::*member) {
    return {name, member};
}

template <class T>
concept JsonReadable = requires(const nlohmann::json& j) {
    { T::FromJson(j) } -> std::convertible_to<T>;
};

template <class T>
concept JsonBound = requires {
    T::JsonFields();
};

namespace JsonRecordsDetail {

// How a JSON value fits a member.
enum class Fit { Ok, WrongType, OutOfRange };

// Stores j in out when its JSON type fits the member's kind exactly and its value the range.
template <class M>
Fit ReadValue(const nlohmann::json& j, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean()) return Fit::WrongType;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<M>) {
        if (!j.is_number_integer()) return Fit::WrongType;
        if (j.is_number_unsigned()) {
            const auto v = j.get<unsigned long long>();
            if (!std::in_range<M>(v)) return Fit::OutOfRange;
            out = static_cast<M>(v);
        } else {
            const auto v = j.get<long long>();
            if (!std::in_range<M>(v)) return Fit::OutOfRange;
            out = static_cast<M>(v);
        }
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!j.is_number()) return Fit::WrongType;
        out = j.get<M>();
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!j.is_string()) return Fit::WrongType;
        out = j.get<std::string>();
    } else {
        try {
            j.get_to(out);
        } catch (const nlohmann::json::exception&) {
            return Fit::WrongType;
        }
    }
    return Fit::Ok;
}

// Fills record from object through T::JsonFields(); names the first misfit member in why.
template <class T>
bool ReadBound(const nlohmann::json& object, T& record, std::string& why) {
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                if (!ok) return;
                const auto it = object.find(f.name);
                if (it == object.end()) return;
                const Fit fit = ReadValue(*it, record.*(f.member));
                if (fit == Fit::Ok) return;
                ok = false;
                why = "member \"" + std::string(f.name) + "\" " +
                      (fit == Fit::OutOfRange ? std::string("is out of range")
                                              : "has the wrong type (" + std::string(it->type_name()) + ")");
            };
            (one(field), ...);
        },
        T::JsonFields());
    return ok;
}

// Appends the record item holds to records; otherwise returns why it is none.
template <class T>
std::string ReadRecord(const nlohmann::json& item, std::vector<T>& records) {
    if (!item.is_object()) return std::string("not an object (") + item.type_name() + ")";
    if constexpr (JsonReadable<T>) {
        try {
            records.push_back(T::FromJson(item));
        } catch (const nlohmann::json::exception& e) {
            return e.what();
        }
    } else {
        T record{};
        std::string why;
        if (!ReadBound(item, record, why)) return why;
        records.push_back(std::move(record));
    }
    return {};
}

// One kind of skipped record: why, how many, and the index of the first.
struct SkippedKind {
    std::string why;
    size_t count = 0;
    size_t first = 0;
};

// Counts the record at index under its kind; kinds keep the order they were first met in.
inline void CountSkipped(std::vector<SkippedKind>& kinds, std::string why, size_t index) {
    for (SkippedKind& kind : kinds) {
        if (kind.why != why) continue;
        ++kind.count;
        return;
    }
    kinds.push_back({std::move(why), 1, index});
}

// One warning per kind: a damaged file of many bad records says so in a few lines.
inline void WarnSkipped(const std::vector<SkippedKind>& kinds) {
    for (const SkippedKind& kind : kinds) {
        Debug::LogWarning("JSON records skipped (" + std::to_string(kind.count) + "): " + kind.why +
                          "; the first is record " + std::to_string(kind.first));
    }
}

}  // namespace JsonRecordsDetail

// Parses text holding an array of objects (or, with arrayMember, an object whose member of
// that name is the array) into out, keeping at most maxRecords: reading stops at the last one
// kept and the text after it is not looked at. Returns false with error set and out unchanged
// when the text is malformed or not of that shape; skipped records are only warned about, one
// line per kind with their count.
template <class T>
requires JsonReadable<T> || JsonBound<T>
bool ParseRecords(std::string_view json, std::vector<T>& out, std::string& error, std::string_view arrayMember = {},
                  size_t maxRecords = std::numeric_limits<size_t>::max()) {
    std::vector<T> records;
    std::vector<JsonRecordsDetail::SkippedKind> skipped;
    size_t index = 0;
    const auto onElement = [&](const nlohmann::json& item) {
        if (records.size() >= maxRecords) return JsonArray::Next::Stop;
        std::string why = JsonRecordsDetail::ReadRecord(item, records);
        if (!why.empty()) JsonRecordsDetail::CountSkipped(skipped, std::move(why), index);
        ++index;
        return records.size() < maxRecords ? JsonArray::Next::Continue : JsonArray::Next::Stop;
    };
    if (!JsonArray::ReadElements(json, arrayMember, onElement, error)) return false;
    JsonRecordsDetail::WarnSkipped(skipped);
    out = std::move(records);
    error.clear();
    return true;
}
