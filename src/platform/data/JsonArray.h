#pragma once
// Reads the elements of a JSON array one at a time, never building the whole document: each
// element is handed over as soon as it ends, and reading can stop there, so a long list costs
// only as much as the part of it that is wanted.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace JsonArray {

// What reading does after an element.
enum class Next { Continue, Stop };

// Hands each element of the array in json to onElement, in order. The array is the root or, with
// arrayMember, the member of that name of the root object. False with error set when the text
// is malformed or not of that shape before reading stopped; the text after a Stop is not read.
bool ReadElements(std::string_view json, std::string_view arrayMember,
                  const std::function<Next(const nlohmann::json& element)>& onElement, std::string& error);

}  // namespace JsonArray
