#include "engine/sdl/RichText.hpp"

#include <cctype>
#include <charconv>

#include "engine/FromChars.hpp"

namespace engine {
namespace {

struct Style {
    bool bold = false, italic = false;
    Color color;
    float scale = 1, abs720 = 0;
};

enum class TagKind { Bold, Italic, Color, Size };

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

bool parse_number(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = engine::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out > 0 && out < 10000;
}

}  // namespace

bool RichText::parse_color(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
            unsigned byte = 0;
            auto [p, ec] = std::from_chars(v.data() + 1 + i * 2, v.data() + 3 + i * 2, byte, 16);
            if (ec != std::errc() || p != v.data() + 3 + i * 2) return false;
            c[i] = static_cast<float>(byte) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"purple", {0.5f, 0, 0.5f, 1}},  {"pink", {1, 0.75f, 0.8f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},       {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    std::string l = lower(v);
    for (auto& n : names)
        if (l == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

RichText RichText::parse(std::string_view text, Color base) {
    RichText out;
    out.lines.emplace_back();
    std::vector<std::pair<TagKind, Style>> stack;  // style in force before each open tag
    Style cur;
    cur.color = base;

    auto add_text = [&](std::string_view s) {
        if (s.empty()) return;
        auto& line = out.lines.back();
        if (!line.empty()) {
            TextRun& last = line.back();
            if (last.bold == cur.bold && last.italic == cur.italic && last.color == cur.color &&
                last.scale == cur.scale && last.abs720 == cur.abs720) {
                last.text.append(s);
                return;
            }
        }
        line.push_back({std::string(s), cur.bold, cur.italic, cur.color, cur.scale, cur.abs720});
    };

    // True when the tag was understood and applied; false leaves it as text.
    auto apply_tag = [&](std::string_view tag) -> bool {
        bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        std::string_view name = tag, value;
        if (auto eq = tag.find('='); eq != std::string_view::npos) {
            name = tag.substr(0, eq);
            value = tag.substr(eq + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
        }
        std::string n = lower(name);
        TagKind kind;
        if (n == "b")
            kind = TagKind::Bold;
        else if (n == "i")
            kind = TagKind::Italic;
        else if (n == "color")
            kind = TagKind::Color;
        else if (n == "size")
            kind = TagKind::Size;
        else
            return false;
        if (closing) {
            if (!value.empty()) return false;
            for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
                if (it->first != kind) continue;
                // Undo just this tag: the others opened after it stay in force.
                Style before = it->second;
                switch (kind) {
                    case TagKind::Bold:
                        cur.bold = before.bold;
                        break;
                    case TagKind::Italic:
                        cur.italic = before.italic;
                        break;
                    case TagKind::Color:
                        cur.color = before.color;
                        break;
                    case TagKind::Size:
                        cur.scale = before.scale;
                        cur.abs720 = before.abs720;
                        break;
                }
                stack.erase(std::next(it).base());
                return true;
            }
            return true;  // a stray closing tag is dropped quietly
        }
        Style before = cur;
        switch (kind) {
            case TagKind::Bold:
                if (!value.empty()) return false;
                cur.bold = true;
                break;
            case TagKind::Italic:
                if (!value.empty()) return false;
                cur.italic = true;
                break;
            case TagKind::Color: {
                Color c;
                if (!parse_color(value, c)) return false;
                c.a *= base.a;
                cur.color = c;
                break;
            }
            case TagKind::Size: {
                float v = 0;
                if (!value.empty() && value.back() == '%') {
                    if (!parse_number(value.substr(0, value.size() - 1), v)) return false;
                    if (cur.abs720 > 0)
                        cur.abs720 *= v / 100;
                    else
                        cur.scale *= v / 100;
                } else {
                    if (!parse_number(value, v)) return false;
                    cur.abs720 = v;
                }
                break;
            }
        }
        stack.emplace_back(kind, before);
        return true;
    };

    std::size_t i = 0, plain = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            add_text(text.substr(plain, i - plain));
            out.lines.emplace_back();
            plain = ++i;
            continue;
        }
        if (ch == '<') {
            auto close = text.find('>', i + 1);
            auto nl = text.find('\n', i + 1);
            if (close != std::string_view::npos && (nl == std::string_view::npos || close < nl)) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string_view before = text.substr(plain, i - plain);
                Style saved = cur;
                if (apply_tag(tag)) {
                    // The text before the tag keeps the old style.
                    Style now = cur;
                    cur = saved;
                    add_text(before);
                    cur = now;
                    plain = i = close + 1;
                    continue;
                }
            }
        }
        ++i;
    }
    add_text(text.substr(plain));
    return out;
}

}  // namespace engine
