/*
 * Turns JSON text into a tree of Value nodes and looks things up in it. parse makes a Reader for
 * one text, whose methods descend recursively, sharing one cursor that moves forward as they
 * accept input. The first failure records its reason and returns false through every level, until
 * document turns it into a message with a byte position. The finished tree owns its strings, so
 * the text may go away after the parse.
 */
#pragma once
// A strict JSON reader for tests: rejects anything RFC 8259 does not allow (trailing
// commas, bare control characters, bad escapes, invalid UTF-8, NaN), so a dump that
// reads here is valid JSON.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testjson {

// Only the fields that belong to kind are filled and the rest keep their defaults, so reading
// items from a non-array gives an empty list and n from a non-number gives 0.
struct Value {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  bool b = false;
  double n = 0;
  std::string s;
  std::vector<Value> items;
  std::vector<std::string> keys;  // object members in file order, values alongside
  std::vector<Value> values;

  bool has(const std::string& k) const;
  const Value& operator[](const std::string& k) const;
  // Throws std::out_of_range past the end, unlike the lookup by key.
  const Value& operator[](size_t i) const { return items.at(i); }
};

inline bool Value::has(const std::string& k) const {
  for (auto& key : keys)
    if (key == k) return true;
  return false;
}

inline const Value& Value::operator[](const std::string& k) const {
  // One shared null value, static so that the returned reference stays valid. Chained lookups
  // through absent keys therefore end in null; has tells an absent key from a stored null.
  static const Value missing;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == k) return values[i];
  return missing;
}

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}

  std::optional<Value> document(std::string* error) {
    Value v;
    ws();
    if (!value(v, 0)) return fail(error);
    ws();
    // For "{} x" the cursor stands at 3 here, and the text is refused.
    if (i_ != t_.size()) {
      why_ = "text after the value";
      return fail(error);
    }
    return v;
  }

 private:
  std::optional<Value> fail(std::string* error) {
    // The position is where reading stopped, which can be just past the offending character, as
    // after a bad escape.
    if (error) *error = why_ + " at byte " + std::to_string(i_);
    return std::nullopt;
  }
  bool bad(const char* why) {
    why_ = why;
    return false;
  }
  // JSON allows just these four; isspace would also let form feeds and vertical tabs through.
  void ws() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t'))
      ++i_;
  }
  // Moves the cursor only on a match. It does not look at what follows: "truex" passes here and
  // the caller rejects the "x".
  bool lit(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool value(Value& v, int depth) {
    // The outermost value has depth 0, so depth 64 is still read and 65 refused. The limit keeps
    // deeply nested input from exhausting the stack.
    if (depth > 64) return bad("too deep");
    if (i_ >= t_.size()) return bad("unexpected end");
    char c = t_[i_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    if (c == '"') {
      v.kind = Value::kString;
      return string(v.s);
    }
    if (lit("true")) {
      v.kind = Value::kBool;
      v.b = true;
      return true;
    }
    if (lit("false")) {
      v.kind = Value::kBool;
      return true;
    }
    // A fresh Value is already kNull, so callers must pass one that has not been filled.
    if (lit("null")) return true;
    return number(v);
  }
  bool object(Value& v, int depth) {
    v.kind = Value::kObject;
    ++i_;
    ws();
    if (i_ < t_.size() && t_[i_] == '}') {
      ++i_;
      return true;
    }
    while (true) {
      ws();
      std::string k;
      if (i_ >= t_.size() || t_[i_] != '"') return bad("expected a key");
      if (!string(k)) return false;
      if (v.has(k)) return bad("duplicate key");
      ws();
      if (i_ >= t_.size() || t_[i_] != ':') return bad("expected ':'");
      ++i_;
      ws();
      Value item;
      if (!value(item, depth + 1)) return false;
      v.keys.push_back(std::move(k));
      v.values.push_back(std::move(item));
      ws();
      // Another key must follow a comma, so {"a":1,} fails with "expected a key".
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == '}') {
        ++i_;
        return true;
      }
      return bad("expected ',' or '}'");
    }
  }
  bool array(Value& v, int depth) {
    v.kind = Value::kArray;
    ++i_;
    ws();
    if (i_ < t_.size() && t_[i_] == ']') {
      ++i_;
      return true;
    }
    while (true) {
      ws();
      // After a comma this meets the bracket in "[1,]" and fails with "bad value".
      Value item;
      if (!value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      ws();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == ']') {
        ++i_;
        return true;
      }
      return bad("expected ',' or ']'");
    }
  }
  bool number(Value& v) {
    size_t start = i_;
    auto digits = [&] {
      size_t s = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ > s;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    // A leading zero stands alone: "01" reads as 0 and leaves the "1" for the caller to reject.
    if (i_ < t_.size() && t_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return bad("bad value");
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (!digits()) return bad("bad fraction");
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!digits()) return bad("bad exponent");
    }
    v.kind = Value::kNumber;
    // strtod, not stod: a subnormal such as 5e-324 is a number, not an error.
    v.n = std::strtod(std::string(t_.substr(start, i_ - start)).c_str(), nullptr);
    return true;
  }
  // Appends cp as UTF-8. Callers have already ruled out surrogates. U+00E9 takes the two-byte
  // branch and gives C3 A9.
  static void put(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  bool hex4(uint32_t& cp) {
    // Checked once for all four digits, so the loop can index freely.
    if (i_ + 4 > t_.size()) return bad("short \\u escape");
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      char h = t_[i_++];
      cp <<= 4;
      if (h >= '0' && h <= '9')
        cp |= h - '0';
      else if (h >= 'a' && h <= 'f')
        cp |= h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        cp |= h - 'A' + 10;
      else
        return bad("bad \\u escape");
    }
    return true;
  }
  // Starts on the opening quote, appends the decoded text to out and leaves the cursor past the
  // closing quote.
  bool string(std::string& out) {
    ++i_;  // opening quote
    while (true) {
      if (i_ >= t_.size()) return bad("unterminated string");
      unsigned char c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return bad("control character in string");
      if (c == '\\') {
        if (++i_ >= t_.size()) return bad("unterminated escape");
        char e = t_[i_++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            uint32_t cp;
            if (!hex4(cp)) return false;
            // A high surrogate needs a low one straight after it: D83D and DE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              uint32_t lo;
              if (!lit("\\u") || !hex4(lo) || lo < 0xDC00 || lo > 0xDFFF)
                return bad("lone surrogate");
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              return bad("lone surrogate");
            }
            put(out, cp);
            break;
          }
          default:
            return bad("bad escape");
        }
        continue;
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
        ++i_;
        continue;
      }
      // A multi-byte UTF-8 character: check it is well formed.
      size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
      // C0 and C1 get length 0 since they could only start overlong forms. F5 and above fall into
      // the three-byte case, hence the separate test.
      if (n == 0 || c > 0xF4 || i_ + n > t_.size()) return bad("invalid UTF-8");
      uint32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
      for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(t_[i_ + k]);
        if ((cc & 0xC0) != 0x80) return bad("invalid UTF-8");
        cp = (cp << 6) | (cc & 0x3F);
      }
      // Refuses overlong forms such as E0 80 80, encoded surrogates, and values past the Unicode
      // limit such as F4 90 80 80, which decodes to 0x110000.
      if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
          (cp >= 0xD800 && cp <= 0xDFFF))
        return bad("invalid UTF-8");
      out.append(t_.substr(i_, n));
      i_ += n;
    }
  }

  std::string_view t_;
  size_t i_ = 0;
  std::string why_;
};

inline std::optional<Value> parse(std::string_view text, std::string* error = nullptr) {
  return Reader(text).document(error);
}

// The dumped object at `path` in a scene dump, or null.
inline const Value* objectAt(const Value& dump, const std::string& path) {
  // A dump without objects gives an empty loop and null. The result points into dump, which must
  // outlive it.
  for (const auto& o : dump["objects"].items)
    if (o["path"].s == path) return &o;
  return nullptr;
}

}  // namespace testjson
