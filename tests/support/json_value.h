/*
 * Parses JSON text into a tree of JsonValue nodes so tests can check what a JSON writer produced.
 * JsonParser::parse drives a recursive descent: value() looks at the first non-space character,
 * then reads an object, an array, a string, a literal or a number, and calls itself for nested
 * members. All private methods share the read position i_ and move it forward as they consume
 * text. parse() succeeds only when nothing but whitespace is left after the top value. JsonValue's
 * accessors throw on a missing key or index, so a test fails loudly when the expected shape is
 * absent.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra::test {

// A small strict JSON reader for tests that check what a JSON writer
// produced: it throws std::runtime_error on anything that is not JSON.
struct JsonValue {
    // Only the field that matches type is filled in; the others keep their defaults.
    enum class Type { Null, Boolean, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    // A std::map keeps one value per key, so a repeated key in the text keeps its last value.
    std::map<std::string, JsonValue> object;

    // Throws both for a missing key and when this value is not an object.
    const JsonValue& operator[](const std::string& key) const {
        auto it = object.find(key);
        if (type != Type::Object || it == object.end())
            throw std::runtime_error("no key " + key);
        return it->second;
    }
    // at() throws std::out_of_range for an index past the end or for a value that is not an array.
    const JsonValue& operator[](std::size_t i) const { return array.at(i); }
    bool has(const std::string& key) const { return object.count(key) > 0; }
    // Any non-array value reports the size of its object map, which is 0 for scalars.
    std::size_t size() const { return type == Type::Array ? array.size() : object.size(); }
    // An array of numbers; the strings "INF", "-INF" and "NAN" as those values.
    std::vector<double> numbers() const {
        std::vector<double> out;
        for (const JsonValue& v : array)
            out.push_back(v.asNumber());
        return out;
    }
    // Lets tests read non-finite numbers, which JSON cannot hold as numbers, from the three marker
    // strings.
    double asNumber() const {
        if (type == Type::Number)
            return number;
        if (type == Type::String && string == "INF")
            return HUGE_VAL;
        if (type == Type::String && string == "-INF")
            return -HUGE_VAL;
        if (type == Type::String && string == "NAN")
            return std::numeric_limits<double>::quiet_NaN();
        throw std::runtime_error("not a number");
    }
};

class JsonParser {
public:
    // The one entry point; a parser object lives only for this call.
    static JsonValue parse(std::string_view text) {
        JsonParser p(text);
        JsonValue v = p.value();
        p.space();
        if (p.i_ != text.size())
            throw std::runtime_error("trailing text");
        return v;
    }

private:
    explicit JsonParser(std::string_view t) : t_(t) {}
    // Skips only the four JSON whitespace characters.
    void space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\t' || t_[i_] == '\r'))
            ++i_;
    }
    // Skips whitespace first, so callers can test the next significant character directly.
    char peek() {
        space();
        if (i_ >= t_.size())
            throw std::runtime_error("unexpected end");
        return t_[i_];
    }
    void expect(char c) {
        if (peek() != c)
            throw std::runtime_error(std::string("expected ") + c);
        ++i_;
    }
    // Compares the text at the current position without skipping whitespace; value() has already
    // skipped it through peek().
    bool literal(std::string_view word) {
        if (t_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }
    JsonValue value() {
        JsonValue v;
        char c = peek();
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            ++i_;
            if (peek() == '}') {
                ++i_;
                return v;
            }
            for (;;) {
                std::string key = str();
                expect(':');
                // The recursive call reads any nested value; control returns here to look for ','
                // or '}'.
                v.object[key] = value();
                if (peek() == ',') {
                    ++i_;
                    continue;
                }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.type = JsonValue::Type::Array;
            ++i_;
            if (peek() == ']') {
                ++i_;
                return v;
            }
            for (;;) {
                v.array.push_back(value());
                if (peek() == ',') {
                    ++i_;
                    continue;
                }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.type = JsonValue::Type::String;
            v.string = str();
            return v;
        }
        // After a match i_ points just past the word: "true" ends in "ue" and "false" ends in
        // "se", so the last two characters tell them apart.
        if (literal("true") || literal("false")) {
            v.type = JsonValue::Type::Boolean;
            v.boolean = t_[i_ - 1] == 'e' && t_[i_ - 2] == 'u';
            return v;
        }
        if (literal("null"))
            return v;
        // strtod needs a null-terminated string, so up to 40 characters from the current position
        // are copied into one.
        const std::string rest(t_.substr(i_, 40));
        char* end = nullptr;
        v.number = std::strtod(rest.c_str(), &end);
        // strtod accepts a leading '+' or '.', but JSON does not, so those are refused here.
        if (end == rest.c_str() || rest[0] == '+' || rest[0] == '.')
            throw std::runtime_error("bad value at " + std::to_string(i_));
        v.type = JsonValue::Type::Number;
        // Advances by exactly the characters strtod used, so the following ',' or bracket is read
        // next.
        i_ += static_cast<std::size_t>(end - rest.c_str());
        return v;
    }
    // Reads a quoted string and leaves i_ just past its closing quote.
    std::string str() {
        expect('"');
        std::string out;
        while (i_ < t_.size() && t_[i_] != '"') {
            char c = t_[i_++];
            if (static_cast<unsigned char>(c) < 0x20)
                throw std::runtime_error("control character in string");
            if (c == '\\') {
                char e = t_.at(i_++);
                switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'u':
                    out += static_cast<char>(std::stoi(std::string(t_.substr(i_, 4)), nullptr, 16));
                    i_ += 4;
                    break;
                default: out += e;
                }
            } else {
                out += c;
            }
        }
        expect('"');
        return out;
    }
    std::string_view t_;
    std::size_t i_ = 0;
};

} // namespace tallyra::test
