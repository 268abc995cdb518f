#pragma once
// Reads a JSON array of objects into records, member by member name. A record type gives
// either
//     static T FromJson(const nlohmann::json& object);
// (read members with object.value("name", default): a wrong type there skips the record), or
//     static constexpr auto JsonFields() { return std::make_tuple(JsonField("name", &T::name), ...); }
// where every listed member must hold exactly its C++ kind (integer, number, bool, string).
// Missing members keep their defaults; a record with a member of the wrong type is skipped
// with a warning; malformed text is refused as a whole. No exception leaves ParseRecords.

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

// Stores j in out when its JSON type fits the member's kind exactly; false otherwise.
template <class M>
bool ReadValue(const nlohmann::json& j, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<M>) {
        if (!j.is_number_integer()) return false;
        if (j.is_number_unsigned()) {
            const auto v = j.get<unsigned long long>();
            if (!std::in_range<M>(v)) return false;
            out = static_cast<M>(v);
        } else {
            const auto v = j.get<long long>();
            if (!std::in_range<M>(v)) return false;
            out = static_cast<M>(v);
        }
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!j.is_number()) return false;
        out = j.get<M>();
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
    } else {
        try {
            j.get_to(out);
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
    return true;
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
                if (!ReadValue(*it, record.*(f.member))) {
                    ok = false;
                    why = "member \"" + std::string(f.name) + "\" has the wrong type (" + it->type_name() + ")";
                }
            };
            (one(field), ...);
        },
        T::JsonFields());
    return ok;
}

}  // namespace JsonRecordsDetail

// Parses text holding an array of objects (or, with arrayMember, an object whose member of
// that name is the array) into out. Returns false with error set and out unchanged when the
// text is malformed or not of that shape; skipped records are only warned about.
template <class T>
requires JsonReadable<T> || JsonBound<T>
bool ParseRecords(std::string_view json, std::vector<T>& out, std::string& error, std::string_view arrayMember = {}) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        error = std::string("Malformed JSON: ") + e.what();
        return false;
    }
    const nlohmann::json* array = &root;
    if (!arrayMember.empty()) {
        const auto it = root.is_object() ? root.find(arrayMember) : root.end();
        if (it == root.end()) {
            error = "JSON has no member \"" + std::string(arrayMember) + "\"";
            return false;
        }
        array = &*it;
    }
    if (!array->is_array()) {
        error = std::string("Expected a JSON array of objects, found ") + array->type_name();
        return false;
    }

    std::vector<T> records;
    records.reserve(array->size());
    for (size_t i = 0; i < array->size(); ++i) {
        const nlohmann::json& item = (*array)[i];
        std::string why;
        if (!item.is_object()) {
            why = std::string("not an object (") + item.type_name() + ")";
        } else if constexpr (JsonReadable<T>) {
            try {
                records.push_back(T::FromJson(item));
                continue;
            } catch (const nlohmann::json::exception& e) {
                why = e.what();
            }
        } else {
            T record{};
            if (JsonRecordsDetail::ReadBound(item, record, why)) {
                records.push_back(std::move(record));
                continue;
            }
        }
        Debug::LogWarning("JSON record " + std::to_string(i) + " skipped: " + why);
    }
    out = std::move(records);
    error.clear();
    return true;
}
