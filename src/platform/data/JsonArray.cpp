#include "platform/data/JsonArray.h"

#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

// nlohmann's event interface: finds the array, builds one element at a time from the events
// inside it and skips everything else. A false return stops the parser.
class ElementReader {
public:
    ElementReader(std::string_view arrayMember, const std::function<JsonArray::Next(const Json&)>& onElement)
        : member_(arrayMember), onElement_(onElement) {}

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool value) { return Value(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Value(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(Json(value)); }
    bool string(Json::string_t& value) { return Value(Json(std::move(value))); }
    // JSON text carries no binary values.
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        if (InElement() && depth_ > arrayDepth_) {
            key_ = std::move(name);
        } else if (phase_ == Phase::Before && depth_ == 1) {
            memberNext_ = name == member_;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        error_ = std::string("Malformed JSON: ") + e.what();
        return false;
    }

    // After the parser returned: true when the array was read (to its end or to a Stop).
    bool Finish(bool parsed, std::string& error) {
        if (stopped_) return true;
        if (parsed && phase_ == Phase::Before) error_ = "JSON has no member \"" + std::string(member_) + "\"";
        error = error_;
        return error_.empty();
    }

private:
    enum class Phase { Before, InArray, After };

    bool InElement() const { return phase_ == Phase::InArray && depth_ >= arrayDepth_; }

    // A value starts at depth_; the array's own elements start at arrayDepth_.
    bool Value(Json&& value) {
        if (InElement()) {
            if (depth_ == arrayDepth_) return Hand(value);
            Add(std::move(value));
            return true;
        }
        return Outside(value.type_name(), false);
    }

    bool Open(Json&& container) {
        if (InElement()) {
            if (depth_ == arrayDepth_) {
                element_ = std::move(container);
                stack_.assign(1, &element_);
            } else {
                stack_.push_back(&Add(std::move(container)));
            }
            ++depth_;
            return true;
        }
        const bool isArray = container.is_array();
        if (!Outside(container.type_name(), isArray)) return false;
        ++depth_;
        return true;
    }

    bool Close() {
        --depth_;
        if (phase_ != Phase::InArray) return true;
        if (depth_ < arrayDepth_) {
            phase_ = Phase::After;
            return true;
        }
        stack_.pop_back();
        return depth_ > arrayDepth_ || Hand(element_);
    }

    // A value outside the elements: the array itself when it is where the array should be.
    bool Outside(const char* type, bool isArray) {
        if (phase_ != Phase::Before) return true;
        const bool rootArray = member_.empty() && depth_ == 0;
        const bool memberArray = !member_.empty() && depth_ == 1 && memberNext_;
        if (rootArray || memberArray) {
            if (!isArray) {
                error_ = std::string("Expected a JSON array of objects, found ") + type;
                return false;
            }
            phase_ = Phase::InArray;
            arrayDepth_ = depth_ + 1;
            return true;
        }
        if (!member_.empty() && depth_ == 0 && std::string_view(type) != "object") {
            error_ = "JSON has no member \"" + std::string(member_) + "\"";
            return false;
        }
        return true;
    }

    // Puts value into the innermost open container of the element; returns where it went.
    Json& Add(Json&& value) {
        Json& parent = *stack_.back();
        if (parent.is_object()) return parent[key_] = std::move(value);
        parent.push_back(std::move(value));
        return parent.back();
    }

    bool Hand(const Json& element) {
        if (onElement_(element) == JsonArray::Next::Continue) return true;
        stopped_ = true;
        return false;
    }

    std::string_view member_;
    const std::function<JsonArray::Next(const Json&)>& onElement_;
    Phase phase_ = Phase::Before;
    // Containers open around the current event, and around the array's elements.
    int depth_ = 0;
    int arrayDepth_ = 0;
    // The root object's next value is the wanted member.
    bool memberNext_ = false;
    Json element_;
    // The element's open containers, outermost first.
    std::vector<Json*> stack_;
    std::string key_;
    bool stopped_ = false;
    std::string error_;
};

}  // namespace

bool JsonArray::ReadElements(std::string_view json, std::string_view arrayMember,
                             const std::function<Next(const nlohmann::json&)>& onElement, std::string& error) {
    ElementReader reader(arrayMember, onElement);
    const bool parsed = nlohmann::json::sax_parse(json.begin(), json.end(), &reader);
    return reader.Finish(parsed, error);
}
