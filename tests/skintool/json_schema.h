// A small JSON reader and a validator for the part of JSON Schema the kit's documented
// schemas use (type, enum, required, properties, additionalProperties, items, minimum,
// minLength), so that a test checks real output against the schema file itself. A schema
// keyword the validator does not know is itself a failure, so the schema cannot grow past
// what is checked.
#pragma once

#include <cctype>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace json_test {

// One node of a parsed document. kind says which of the other fields carry the value, and the rest
// keep their defaults. The reader and Same both depend on that: reading false sets only kind, so a
// Value passed to Read must be a fresh one.
struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    // Judged by spelling, not by amount: 3 sets it, while 3.0 and 3e2 leave it false.
    bool integral = false;
    std::string text;
    std::vector<Value> items;
    std::map<std::string, Value> members;
};

// Recursive descent over text with one shared position, at. ReadString, ReadArray and ReadObject
// expect at to be on the opening character, and every successful read leaves it just past what was
// consumed. The first failure unwinds through all callers as false. Since at is never rewound, a
// Reader serves for one call of Read.
class Reader {
  public:
    explicit Reader(const std::string& source) : text(source) {}

    // The one value text holds; false, with error set, for anything that is not JSON.
    bool Read(Value& value) {
        if (!ReadValue(value)) {
            return false;
        }
        // Blanks may follow the value but nothing else may: for "1 2" the position stops at 2,
        // short of the end, and the read fails there.
        SkipBlanks();
        return at == text.size() || Fail("text after the value");
    }
    std::string error;

  private:
    // Returns false in every case so that a caller can record the reason and give up in one
    // statement. The byte offset counts from zero and is wherever at stands at that moment.
    bool Fail(const std::string& why) {
        error = why + " at byte " + std::to_string(at);
        return false;
    }
    void SkipBlanks() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r')) {
            ++at;
        }
    }
    bool Literal(const char* word) {
        const std::string expected(word);
        // compare clips to what is left of text, so a cut-off word such as "tru" is simply unequal
        // and nothing is read past the end.
        if (text.compare(at, expected.size(), expected) != 0) {
            return Fail("unknown literal");
        }
        at += expected.size();
        return true;
    }
    bool ReadValue(Value& value) {
        SkipBlanks();
        if (at >= text.size()) {
            return Fail("end of text");
        }
        switch (text[at]) {
            case 'n':
                value.kind = Value::Kind::Null;
                return Literal("null");
            case 't':
                value.kind = Value::Kind::Bool;
                value.boolean = true;
                return Literal("true");
            case 'f':
                value.kind = Value::Kind::Bool;
                return Literal("false");
            case '"':
                value.kind = Value::Kind::String;
                return ReadString(value.text);
            case '[':
                return ReadArray(value);
            case '{':
                return ReadObject(value);
            default:
                // Anything that opens no other kind of value lands here, so a stray character, as
                // the ] in "[1,]", is reported as "not a value".
                return ReadNumber(value);
        }
    }
    bool ReadString(std::string& out) {
        ++at;
        while (at < text.size() && text[at] != '"') {
            // Unsigned, because bytes of 0x80 and up in UTF-8 text could be negative as plain char
            // and would then be taken for control characters.
            const auto c = static_cast<unsigned char>(text[at]);
            if (c < 0x20) {
                return Fail("control character in a string");
            }
            if (c == '\\') {
                if (++at >= text.size()) {
                    return Fail("end of text in an escape");
                }
                const char escaped = text[at];
                const std::string simple = "\"\\/bfnrt";
                if (escaped == 'u') {
                    // at is on the u, so the four digits end at index at + 4, which must still lie
                    // inside text.
                    if (at + 4 >= text.size()) {
                        return Fail("short \\u escape");
                    }
                    out += "\\u" + text.substr(at + 1, 4);
                    at += 4;
                } else if (simple.find(escaped) != std::string::npos) {
                    // A quote, backslash or slash stands for itself. The escapes b, f, n, r and t
                    // each become a single '?', so the text holds one character for them but not
                    // which one it was.
                    out += escaped == '"' || escaped == '\\' || escaped == '/' ? escaped : '?';
                } else {
                    return Fail("unknown escape");
                }
            } else {
                out += static_cast<char>(c);
            }
            ++at;
        }
        if (at >= text.size()) {
            return Fail("unterminated string");
        }
        ++at;
        return true;
    }
    bool ReadNumber(Value& value) {
        const std::size_t start = at;
        // The leading minus is taken before the loop, since the loop counts every non-digit as a
        // sign of a fraction. That way -12 stays integral.
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        bool fraction = false;
        while (at < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                text[at] == 'e' || text[at] == 'E' || text[at] == '+' || text[at] == '-')) {
            fraction = fraction || !std::isdigit(static_cast<unsigned char>(text[at]));
            ++at;
        }
        // Nothing consumed, or a lone minus: stopping here keeps std::stod from being handed text
        // without a digit, such as "" or "-", on which it throws.
        if (at == start || (at == start + 1 && text[start] == '-')) {
            return Fail("not a value");
        }
        value.kind = Value::Kind::Number;
        value.number = std::stod(text.substr(start, at - start));
        value.integral = !fraction;
        return true;
    }
    bool ReadArray(Value& value) {
        value.kind = Value::Kind::Array;
        ++at;
        SkipBlanks();
        // An empty array has to be settled before the loop, which demands a value on each pass.
        // For the same reason a comma right before the bracket is an error.
        if (at < text.size() && text[at] == ']') {
            ++at;
            return true;
        }
        for (;;) {
            // The element is built in place and filled through back(). Nested reads add only to
            // the element's own items, so the reference stays valid until ReadValue returns.
            value.items.emplace_back();
            if (!ReadValue(value.items.back())) {
                return false;
            }
            SkipBlanks();
            if (at < text.size() && text[at] == ',') {
                ++at;
            } else if (at < text.size() && text[at] == ']') {
                ++at;
                return true;
            } else {
                return Fail("expected , or ]");
            }
        }
    }
    bool ReadObject(Value& value) {
        value.kind = Value::Kind::Object;
        ++at;
        SkipBlanks();
        if (at < text.size() && text[at] == '}') {
            ++at;
            return true;
        }
        for (;;) {
            SkipBlanks();
            std::string name;
            if (at >= text.size() || text[at] != '"' || !ReadString(name)) {
                return Fail("expected a member name");
            }
            SkipBlanks();
            if (at >= text.size() || text[at] != ':') {
                return Fail("expected :");
            }
            ++at;
            // Checked before members[name] below creates the entry; after that, the name would
            // always be found.
            if (value.members.count(name) != 0) {
                return Fail("repeated member " + name);
            }
            if (!ReadValue(value.members[name])) {
                return false;
            }
            SkipBlanks();
            if (at < text.size() && text[at] == ',') {
                ++at;
            } else if (at < text.size() && text[at] == '}') {
                ++at;
                return true;
            } else {
                return Fail("expected , or }");
            }
        }
    }

    // A reference, not a copy: the string given to the constructor must outlive the Reader.
    const std::string& text;
    std::size_t at = 0;
};

// An integral number answers to both "number" and "integer". A type name not listed here matches
// nothing, so it shows up as a wrong type.
inline bool HasType(const Value& value, const std::string& type) {
    using Kind = Value::Kind;
    return (type == "null" && value.kind == Kind::Null) ||
           (type == "boolean" && value.kind == Kind::Bool) ||
           (type == "number" && value.kind == Kind::Number) ||
           (type == "integer" && value.kind == Kind::Number && value.integral) ||
           (type == "string" && value.kind == Kind::String) ||
           (type == "array" && value.kind == Kind::Array) ||
           (type == "object" && value.kind == Kind::Object);
}

// Compares the scalar fields at once, which works because fields a kind does not use are at their
// defaults. items and members are not compared, so this suits enums of scalars.
inline bool Same(const Value& a, const Value& b) {
    return a.kind == b.kind && a.text == b.text && a.number == b.number && a.boolean == b.boolean;
}

// Every way value breaks schema, one line each with its place ("[3].line"); empty when it
// conforms.
inline void Validate(const Value& value, const Value& schema, const std::string& where,
                     std::vector<std::string>& problems) {
    // The schema drives the walk, its keywords coming in the map's sorted order. No keyword stops
    // the others: after a wrong type the rest still run, and those for another kind find nothing
    // to do, by a check of kind or because items or members is empty.
    for (const auto& [keyword, rule] : schema.members) {
        if (keyword == "$schema" || keyword == "title" || keyword == "description") {
            continue;
        }
        if (keyword == "type") {
            bool any = false;
            if (rule.kind == Value::Kind::String) {
                any = HasType(value, rule.text);
            }
            // rule.items is empty when type is a single string, so this loop matters only for a
            // list of types, where one match is enough.
            for (const Value& type : rule.items) {
                any = any || HasType(value, type.text);
            }
            if (!any) {
                problems.push_back(where + ": wrong type");
            }
        } else if (keyword == "enum") {
            bool any = false;
            for (const Value& allowed : rule.items) {
                any = any || Same(value, allowed);
            }
            if (!any) {
                problems.push_back(where + ": not one of the enum");
            }
        } else if (keyword == "required") {
            for (const Value& name : rule.items) {
                if (value.kind == Value::Kind::Object && value.members.count(name.text) == 0) {
                    problems.push_back(where + ": no " + name.text);
                }
            }
        } else if (keyword == "properties") {
            for (const auto& [name, member] : value.members) {
                if (const auto found = rule.members.find(name); found != rule.members.end()) {
                    Validate(member, found->second, where + "." + name, problems);
                }
            }
        } else if (keyword == "additionalProperties") {
            // Looked up in the schema itself because each keyword is handled alone: the names
            // allowed here are the ones listed by its neighbour, and without that neighbour every
            // member is unexpected.
            const auto properties = schema.members.find("properties");
            for (const auto& [name, member] : value.members) {
                if (!rule.boolean && (properties == schema.members.end() ||
                                      properties->second.members.count(name) == 0)) {
                    problems.push_back(where + ": unexpected member " + name);
                }
            }
        } else if (keyword == "items") {
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                Validate(value.items[i], rule, where + "[" + std::to_string(i) + "]", problems);
            }
        } else if (keyword == "minimum") {
            if (value.kind == Value::Kind::Number && value.number < rule.number) {
                problems.push_back(where + ": below the minimum");
            }
        } else if (keyword == "minLength") {
            if (value.kind == Value::Kind::String &&
                static_cast<double>(value.text.size()) < rule.number) {
                problems.push_back(where + ": shorter than minLength");
            }
        } else {
            // Raised only for schema parts that some value reaches: an unknown keyword under a
            // property the value lacks goes unnoticed.
            problems.push_back("schema keyword " + keyword + " is not checked here");
        }
    }
}

}  // namespace json_test
