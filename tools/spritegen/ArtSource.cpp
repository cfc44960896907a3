/*
 * Turns the text of a pixel-art sheet into a SheetDef holding its settings, palette, blocks and
 * animations. ParseText strips each line and tags it with its file and line number, then
 * ProcessLines dispatches the lines in order, so lets, palette colours and macros must stand above
 * their first use. Includes and macro uses feed their lines back through the same Parser and so
 * share its variables, macros and sheet. Text in {...} is evaluated by Expr when a line is
 * handled. Block commands are only stored as words here, not run. Animation frame names are
 * checked last, once every block is known.
 */
#include "ArtSource.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace draug::art {
namespace {

namespace fs = std::filesystem;

// Commands that are complete as a single word. In a block body any other one-word line is taken as
// a grid row, so a new command without arguments must be added here. A row that happens to spell
// one of these is read as the command.
const std::set<std::string> kBareCommands = {"flip", "vflip", "outline", "clear"};

// Splits on runs of whitespace. A blank line gives an empty vector, and callers that index word 0
// directly rely on ParseText having dropped such lines.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// '#' starts a comment only as the first non-blank character, so colours survive: 'c #ff0000 //
// red' becomes 'c #ff0000'. '//' cuts the line wherever it stands. Trailing '\r' is removed too,
// which lets files with CRLF line ends parse; leading blanks are kept.
std::string StripComment(const std::string& line) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) return "";
    if (line[start] == '#') return "";
    std::string s = line.substr(0, line.find("//"));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

// Succeeds only if the whole string is used. For '12px' stoi stops after two characters, so the
// result is false although v has already been set to 12. Text that is not a number, or is out of
// int range, makes stoi throw and also gives false.
bool ToInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        v = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

bool ToDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        v = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

// Reads word i as an integer. A missing word and a malformed one give the same error, so callers
// may pass an index past the end without checking the size first.
int NeedInt(const std::vector<std::string>& w, size_t i, const SourceLoc& loc, const std::string& what) {
    int v = 0;
    if (i >= w.size() || !ToInt(w[i], v)) throw ArtError(loc, what + " expects a whole number");
    return v;
}

double NeedNum(const std::vector<std::string>& w, size_t i, const SourceLoc& loc, const std::string& what) {
    double v = 0;
    if (i >= w.size() || !ToDouble(w[i], v)) throw ArtError(loc, what + " expects a number");
    return v;
}

// Recursive-descent evaluator for the small arithmetic allowed inside {...}.
struct Expr {
    // These are references, so the expression text, variables and location must outlive the Expr.
    // i is the shared read position that all the methods advance.
    const std::string& s;
    const std::map<std::string, double>& env;
    const SourceLoc& loc;
    size_t i = 0;

    void Skip() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    void Expect(char c) {
        Skip();
        if (i >= s.size() || s[i] != c) throw ArtError(loc, std::string("expected '") + c + "' in {" + s + "}");
        ++i;
    }
    // Runs after the name and its '(' have been consumed, and consumes the matching ')'. At least
    // one argument is required, because Sum throws on an empty one. The name is looked up only
    // after all arguments are parsed.
    double Call(const std::string& name) {
        std::vector<double> args{Sum()};
        Skip();
        while (i < s.size() && s[i] == ',') {
            ++i;
            args.push_back(Sum());
        }
        Expect(')');
        // sin and cos take degrees, so {10*sin(30)} gives 5.
        constexpr double kDeg = 3.14159265358979323846 / 180.0;
        auto need = [&](size_t n) {
            if (args.size() != n) throw ArtError(loc, name + "() takes " + std::to_string(n) + " argument(s)");
        };
        if (name == "sin") return need(1), std::sin(args[0] * kDeg);
        if (name == "cos") return need(1), std::cos(args[0] * kDeg);
        if (name == "abs") return need(1), std::fabs(args[0]);
        if (name == "sqrt") return need(1), std::sqrt(args[0]);
        if (name == "floor") return need(1), std::floor(args[0]);
        if (name == "round") return need(1), std::round(args[0]);
        if (name == "min") return need(2), std::min(args[0], args[1]);
        if (name == "max") return need(2), std::max(args[0], args[1]);
        throw ArtError(loc, "unknown function '" + name + "' in {" + s + "}");
    }
    // Reads one operand: a bracketed sum, a negation, a number, a function call or a variable. It
    // recurses for a minus sign, so the sign binds tighter than * and /.
    double Primary() {
        Skip();
        if (i < s.size() && s[i] == '(') {
            ++i;
            double v = Sum();
            Expect(')');
            return v;
        }
        if (i < s.size() && s[i] == '-') {
            ++i;
            return -Primary();
        }
        size_t start = i;
        if (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) {
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
            return std::stod(s.substr(start, i - start));
        }
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        const std::string name = s.substr(start, i - start);
        Skip();
        // Only a following '(' makes a name a function, so a variable may be called 'min' and
        // still be read as a variable.
        if (!name.empty() && i < s.size() && s[i] == '(') {
            ++i;
            return Call(name);
        }
        auto it = env.find(name);
        if (!name.empty() && it != env.end()) return it->second;
        throw ArtError(loc, "unknown name '" + name + "' in {" + s + "}");
    }
    // Applies *, / and % from left to right. The zero check covers % as well as /. fmod keeps the
    // sign of the left operand, so -7 % 3 is -1, which matters when a loop variable is used to
    // wrap around.
    double Product() {
        double v = Primary();
        for (;;) {
            Skip();
            if (i >= s.size()) return v;
            const char op = s[i];
            if (op != '*' && op != '/' && op != '%') return v;
            ++i;
            const double r = Primary();
            if (op == '*') v *= r;
            else if (r == 0) throw ArtError(loc, "division by zero in {" + s + "}");
            else if (op == '/') v /= r;
            else v = std::fmod(v, r);
        }
    }
    // Lowest precedence level and the entry point of the grammar. The running value makes it
    // left-associative: 10 - 4 - 3 is 3. It returns at the first character it cannot use, such as
    // ')' or ',', and leaves that to its caller.
    double Sum() {
        double v = Product();
        for (;;) {
            Skip();
            if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return v;
            const char op = s[i++];
            const double r = Product();
            v = op == '+' ? v + r : v - r;
        }
    }
};

std::string FormatNumber(double v) {
    // Rounding noise must not reach the output, since the text is often read back by NeedInt:
    // 14.9999999999 is written as '15'. Going through an integer also keeps large values out of
    // exponent form, so 1234567 does not become 1.23457e+06, and turns a tiny negative value into
    // '0'.
    if (std::fabs(v - std::round(v)) < 1e-6) return std::to_string(static_cast<long long>(std::llround(v)));
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

// Replaces each {...} with its value, so with i = 2 'walk_{i+1}' becomes 'walk_3'. The first '}'
// closes the expression, so braces do not nest. Results are not scanned again.
std::string Substitute(const std::string& line, const std::map<std::string, double>& env, const SourceLoc& loc) {
    if (line.find('{') == std::string::npos) return line;
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '{') {
            out.push_back(line[i]);
            continue;
        }
        const size_t close = line.find('}', i);
        if (close == std::string::npos) throw ArtError(loc, "unclosed '{'");
        out += FormatNumber(EvalExpression(line.substr(i + 1, close - i - 1), env, loc));
        i = close;
    }
    return out;
}

// A line after comment stripping but before any {...} is evaluated. The location travels with it
// so that errors found much later still point at the source.
struct RawLine {
    std::string text;
    SourceLoc loc;
};

// The body is kept as raw text, so its expressions are evaluated afresh at each use, with the
// variables of that moment.
struct Macro {
    std::vector<std::string> params;
    std::vector<RawLine> body;
    SourceLoc loc;
};

class Parser {
public:
    explicit Parser(SheetDef& sheet) : sheet_(sheet) {}

    void ParseText(const std::string& text, const std::string& file, int depth) {
        // The top file has depth 0 and each include adds one, so depth 8 is accepted and 9
        // refused. This is what stops a file that includes itself.
        if (depth > 8) throw ArtError({file, 0}, "includes or macros nested too deeply");
        std::vector<RawLine> lines;
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            const std::string s = StripComment(line);
            // Line numbers count the dropped lines too, so they match what an editor shows.
            if (!s.empty()) lines.push_back({s, {file, n}});
        }
        ProcessLines(lines, depth);
    }

private:
    void ProcessLines(const std::vector<RawLine>& lines, int depth) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const RawLine& l = lines[i];
            const std::vector<std::string> w = Words(l.text);
            const std::string& cmd = w[0];
            if (cmd == "sheet" || cmd == "ppu") {
                size_t at = cmd == "sheet" ? 1 : 0;
                if (cmd == "sheet" && (w.size() < 3 || w[1] != "ppu"))
                    throw ArtError(l.loc, "expected 'sheet ppu N'");
                // The value may be an expression, so the line is substituted first and split
                // again. The number is word 2 in 'sheet ppu N' and word 1 in 'ppu N'.
                sheet_.pixelsPerUnit = NeedInt(Words(Substitute(l.text, env_, l.loc)), at + 1, l.loc, "ppu");
                if (sheet_.pixelsPerUnit <= 0) throw ArtError(l.loc, "ppu must be positive");
            } else if (cmd == "let") {
                Let(l.text, l.loc, env_);
            } else if (cmd == "outline") {
                if (w.size() != 2) throw ArtError(l.loc, "expected 'outline none|auto|#rrggbb'");
                if (w[1] == "none") {
                    sheet_.outline.mode = OutlineStyle::Mode::None;
                } else if (w[1] == "auto") {
                    sheet_.outline.mode = OutlineStyle::Mode::Selective;
                } else {
                    sheet_.outline.mode = OutlineStyle::Mode::Fixed;
                    // A hex colour is tried first, then a single palette character, which must
                    // already be defined at this point.
                    if (!ParseHexColor(w[1], sheet_.outline.color) && !PaletteColor(w[1], sheet_.outline.color))
                        throw ArtError(l.loc, "bad outline colour '" + w[1] + "'");
                }
            } else if (cmd == "include") {
                if (w.size() != 2) throw ArtError(l.loc, "expected 'include FILE'");
                // The path is relative to the directory of the including file, not to the working
                // directory. For an include produced by a macro, that is the file holding the
                // 'use' line, because expanded lines carry its location.
                const fs::path p = fs::path(l.loc.file).parent_path() / w[1];
                std::ifstream f(p);
                if (!f) throw ArtError(l.loc, "cannot open included file '" + p.string() + "'");
                std::stringstream ss;
                ss << f.rdbuf();
                ParseText(ss.str(), p.string(), depth + 1);
            } else if (cmd == "palette") {
                // The block parsers return the index of the closing line, and the loop's ++i then
                // steps past it. Returning the index after it would skip a line.
                i = ParsePalette(lines, i + 1);
            } else if (cmd == "macro") {
                i = ParseMacro(lines, i);
            } else if (cmd == "use") {
                Use(w, l.loc, depth);
            } else if (cmd == "part" || cmd == "frame" || cmd == "amend") {
                i = ParseBlock(lines, i);
            } else if (cmd == "anim") {
                ParseAnim(Words(Substitute(l.text, env_, l.loc)), l.loc);
            } else {
                throw ArtError(l.loc, "unknown directive '" + cmd + "'");
            }
        }
    }

    // let NAME EXPR   (EXPR may use earlier names; braces are optional)
    static void Let(const std::string& text, const SourceLoc& loc, std::map<std::string, double>& env) {
        const std::vector<std::string> w = Words(text);
        if (w.size() < 3) throw ArtError(loc, "expected 'let NAME EXPRESSION'");
        // The expression is taken from the raw text instead of w[2] so that it may contain spaces:
        // 'let w a + 2' yields 'a + 2'.
        std::string expr = text.substr(text.find(w[1], 4) + w[1].size());
        const size_t a = expr.find_first_not_of(" \t");
        expr = expr.substr(a);
        if (!expr.empty() && expr.front() == '{' && expr.back() == '}') expr = expr.substr(1, expr.size() - 2);
        // The right side is evaluated before the entry is written, so 'let x x+1' updates an
        // existing x and fails as an unknown name if there is none.
        env[w[1]] = EvalExpression(expr, env, loc);
    }

    size_t ParseMacro(const std::vector<RawLine>& lines, size_t i) {
        const std::vector<std::string> w = Words(lines[i].text);
        if (w.size() < 2) throw ArtError(lines[i].loc, "expected 'macro NAME PARAM...'");
        Macro m;
        m.loc = lines[i].loc;
        m.params.assign(w.begin() + 2, w.end());
        size_t j = i + 1;
        // Collects lines without interpreting them, so mistakes in a macro body show up only when
        // it is used. The first 'endmacro' ends the macro, so definitions do not nest.
        for (; j < lines.size() && lines[j].text != "endmacro"; ++j) m.body.push_back(lines[j]);
        if (j >= lines.size()) throw ArtError(lines[i].loc, "macro '" + w[1] + "' is missing its 'endmacro'");
        // A later macro of the same name replaces the earlier one.
        macros_[w[1]] = m;
        return j;
    }

    // use NAME ARG...: the macro body with every $PARAM replaced by its argument.
    void Use(const std::vector<std::string>& w, const SourceLoc& loc, int depth) {
        if (w.size() < 2) throw ArtError(loc, "expected 'use MACRO ARG...'");
        auto it = macros_.find(w[1]);
        if (it == macros_.end()) throw ArtError(loc, "unknown macro '" + w[1] + "'");
        const Macro& m = it->second;
        if (w.size() - 2 != m.params.size())
            throw ArtError(loc, "macro '" + w[1] + "' takes " + std::to_string(m.params.size()) + " arguments, got " +
                                    std::to_string(w.size() - 2));
        // Longest names first, so $ab is not eaten by $a.
        std::vector<size_t> order(m.params.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m.params[a].size() > m.params[b].size(); });
        std::vector<RawLine> expanded;
        for (const RawLine& l : m.body) {
            std::string t = l.text;
            for (size_t k : order) {
                const std::string key = "$" + m.params[k];
                // The search resumes after the inserted argument, so an argument that contains its
                // own key, such as $a passed for $a, does not loop forever.
                for (size_t at = t.find(key); at != std::string::npos; at = t.find(key, at + w[k + 2].size()))
                    t.replace(at, key.size(), w[k + 2]);
            }
            // Report errors at the line that used the macro.
            expanded.push_back({t, loc});
        }
        // Expanded lines are handled like typed ones, so a macro can define whole blocks, and a
        // top-level 'let' in it stays in effect afterwards.
        ProcessLines(expanded, depth + 1);
    }

    bool PaletteColor(const std::string& s, Rgba& c) const {
        if (s.size() != 1) return false;
        auto it = sheet_.palette.find(s[0]);
        if (it == sheet_.palette.end()) return false;
        c = it->second;
        return true;
    }

    size_t ParsePalette(const std::vector<RawLine>& lines, size_t i) {
        for (; i < lines.size(); ++i) {
            const std::vector<std::string> w = Words(lines[i].text);
            if (w[0] == "end") return i;
            if (w.size() != 2 || w[0].size() != 1)
                throw ArtError(lines[i].loc, "palette entries look like 'c #rrggbb[aa]'");
            const char c = w[0][0];
            // These characters have a meaning elsewhere: '.' is an unpainted cell, '#' and '/' can
            // start comments, braces hold expressions and '$' marks macro parameters. A grid row
            // using one as a colour would be misread.
            if (c == '.' || c == '#' || c == '/' || c == '{' || c == '}' || c == '$')
                throw ArtError(lines[i].loc, std::string("'") + c + "' cannot be a palette character");
            Rgba col;
            if (!ParseHexColor(w[1], col)) throw ArtError(lines[i].loc, "bad colour '" + w[1] + "'");
            auto it = sheet_.palette.find(c);
            // Repeating an entry with the same colour is allowed, so two files can both include a
            // shared palette.
            if (it != sheet_.palette.end() && it->second != col)
                throw ArtError(lines[i].loc, std::string("palette character '") + c + "' redefined with another colour");
            sheet_.palette[c] = col;
        }
        throw ArtError(lines.back().loc, "palette block is missing its 'end'");
    }

    // Finds the block's 'end', takes the optional 'for' out of the header and adds the block once
    // or once per value. 'frame walk_{i} for i 0 3' adds walk_0 to walk_3. The name needs the
    // variable in it, or the second round fails as already defined. Blocks do not nest, since the
    // first 'end' closes them.
    size_t ParseBlock(const std::vector<RawLine>& lines, size_t i) {
        const RawLine& head = lines[i];
        std::vector<RawLine> body;
        size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            if (Words(lines[j].text)[0] == "end") break;
            body.push_back(lines[j]);
        }
        if (j >= lines.size()) throw ArtError(head.loc, "block '" + head.text + "' is missing its 'end'");

        // "for VAR A B" repeats the block with VAR = A..B available to every {...}.
        const std::vector<std::string> hw = Words(head.text);
        std::string var;
        int from = 0, to = 0;
        std::vector<std::string> headWords;
        for (size_t k = 0; k < hw.size(); ++k) {
            if (hw[k] == "for") {
                if (k + 3 >= hw.size()) throw ArtError(head.loc, "expected 'for VAR FIRST LAST'");
                var = hw[k + 1];
                std::vector<std::string> nums{Substitute(hw[k + 2], env_, head.loc), Substitute(hw[k + 3], env_, head.loc)};
                from = NeedInt(nums, 0, head.loc, "for");
                to = NeedInt(nums, 1, head.loc, "for");
                k += 3;
            } else {
                headWords.push_back(hw[k]);
            }
        }
        if (var.empty()) {
            AddBlock(headWords, body, head.loc, env_);
        } else {
            if (to < from) throw ArtError(head.loc, "'for' range is empty");
            for (int v = from; v <= to; ++v) {
                // Each round starts from a fresh copy, so the loop variable hides an outer one of
                // the same name only inside the block, and nothing a round sets carries over to
                // the next.
                std::map<std::string, double> env = env_;
                env[var] = v;
                AddBlock(headWords, body, head.loc, env);
            }
        }
        return j;
    }

    // env is passed by value, so a 'let' in the body is visible to later lines of that body and is
    // gone when the block ends.
    void AddBlock(std::vector<std::string> hw, const std::vector<RawLine>& body, const SourceLoc& loc,
                  std::map<std::string, double> env) {
        for (std::string& w : hw) w = Substitute(w, env, loc);
        if (hw[0] == "amend") {
            // amend NAME: more commands for a block defined earlier (e.g. one made by a macro).
            if (hw.size() != 2) throw ArtError(loc, "expected 'amend NAME'");
            auto it = std::find_if(sheet_.blocks.begin(), sheet_.blocks.end(),
                                   [&](const BlockDef& d) { return d.name == hw[1]; });
            if (it == sheet_.blocks.end()) throw ArtError(loc, "'amend " + hw[1] + "': no such block defined above");
            for (const RawLine& raw : body) {
                if (Words(raw.text)[0] == "let") {
                    Let(raw.text, raw.loc, env);
                    continue;
                }
                const std::vector<std::string> w = Words(Substitute(raw.text, env, raw.loc));
                if (w.size() == 1 && !kBareCommands.count(w[0])) throw ArtError(raw.loc, "'amend' takes commands, not grid rows");
                // Added after the commands the block already has, so several amends build up in
                // file order.
                it->commands.push_back({w, raw.loc});
            }
            return;
        }
        BlockDef b;
        b.loc = loc;
        b.kind = hw[0] == "part" ? BlockDef::Kind::Part : BlockDef::Kind::Frame;
        // A part's pivot is given in whole pixels; a frame's 'pivot' takes numbers that may be
        // fractional, and 'pivotpx' switches the frame to pixels.
        b.pivotInPixels = b.kind == BlockDef::Kind::Part;
        if (hw.size() < 2) throw ArtError(loc, hw[0] + " needs a name");
        b.name = hw[1];
        for (size_t k = 2; k < hw.size(); ++k) {
            const std::string& key = hw[k];
            if (key == "size") {
                b.w = NeedInt(hw, k + 1, loc, "size");
                b.h = NeedInt(hw, k + 2, loc, "size");
                if (b.w <= 0 || b.h <= 0) throw ArtError(loc, "size must be positive");
                k += 2;
            } else if (key == "pivot" && b.kind == BlockDef::Kind::Part) {
                b.pivotPxX = NeedInt(hw, k + 1, loc, "pivot");
                b.pivotPxY = NeedInt(hw, k + 2, loc, "pivot");
                k += 2;
            } else if (key == "pivot") {
                b.pivotFx = NeedNum(hw, k + 1, loc, "pivot");
                b.pivotFy = NeedNum(hw, k + 2, loc, "pivot");
                k += 2;
            } else if (key == "pivotpx") {
                b.pivotInPixels = true;
                b.pivotPxX = NeedInt(hw, k + 1, loc, "pivotpx");
                b.pivotPxY = NeedInt(hw, k + 2, loc, "pivotpx");
                k += 2;
            } else if (key == "from") {
                if (k + 1 >= hw.size()) throw ArtError(loc, "'from' needs a block name");
                b.from = hw[++k];
            } else {
                throw ArtError(loc, "unknown block option '" + key + "'");
            }
        }
        // Parts and frames share one set of names, so a later lookup by name, as in 'amend', has a
        // single match.
        for (const BlockDef& other : sheet_.blocks)
            if (other.name == b.name) throw ArtError(loc, "'" + b.name + "' is already defined at " + other.loc.Str());

        std::vector<std::string> rows;
        SourceLoc firstRow;
        bool gridClosed = false;
        for (const RawLine& raw : body) {
            if (Words(raw.text)[0] == "let") {
                Let(raw.text, raw.loc, env);
                continue;
            }
            const std::string text = Substitute(raw.text, env, raw.loc);
            const std::vector<std::string> w = Words(text);
            const bool isRow = w.size() == 1 && !kBareCommands.count(w[0]);
            if (isRow) {
                // Commands may come before or after the grid but not between its rows. A 'let'
                // between rows is fine, as it is handled above without closing the grid.
                if (gridClosed) throw ArtError(raw.loc, "grid rows must be contiguous (a command came between them)");
                if (rows.empty()) firstRow = raw.loc;
                if (!rows.empty() && w[0].size() != rows[0].size())
                    throw ArtError(raw.loc, "ragged grid: row is " + std::to_string(w[0].size()) +
                                                " wide but the first row (line " + std::to_string(firstRow.line) +
                                                ") is " + std::to_string(rows[0].size()));
                for (size_t c = 0; c < w[0].size(); ++c) {
                    const char ch = w[0][c];
                    // Colours are looked up while the block is parsed, so the palette must come
                    // first. The reported column counts from the row's first character, not from
                    // the line's indentation.
                    if (ch != '.' && !sheet_.palette.count(ch))
                        throw ArtError(raw.loc, std::string("unknown palette character '") + ch + "' in column " +
                                                    std::to_string(c + 1) + " of '" + b.name + "'");
                }
                rows.push_back(w[0]);
            } else {
                if (!rows.empty()) gridClosed = true;
                b.commands.push_back({w, raw.loc});
            }
        }
        if (!rows.empty()) {
            const int gw = static_cast<int>(rows[0].size()), gh = static_cast<int>(rows.size());
            // A negative width means no size was given. With an explicit size the grid must match
            // it exactly; without one the grid sets the size.
            if (b.w >= 0 && (b.w != gw || b.h != gh))
                throw ArtError(firstRow, "grid is " + std::to_string(gw) + "x" + std::to_string(gh) + " but '" +
                                             b.name + "' has size " + std::to_string(b.w) + "x" + std::to_string(b.h));
            b.w = gw;
            b.h = gh;
            b.grid = Image(gw, gh);
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const char ch = rows[y][x];
                    if (ch != '.') b.grid.Ref(x, y) = sheet_.palette.at(ch);
                }
        }
        // A block with 'from' may pass with its width still negative. The base is only recorded by
        // name here.
        if (b.w < 0 && b.from.empty())
            throw ArtError(loc, "'" + b.name + "' has no size: give 'size W H', a grid or 'from BASE'");
        sheet_.blocks.push_back(std::move(b));
    }

    void ParseAnim(const std::vector<std::string>& w, const SourceLoc& loc) {
        // anim NAME fps N loop|once FRAME...
        if (w.size() < 6 || w[2] != "fps" || (w[4] != "loop" && w[4] != "once"))
            throw ArtError(loc, "expected 'anim NAME fps N loop|once FRAME...'");
        AnimDef a;
        a.name = w[1];
        a.loc = loc;
        a.fps = NeedNum(w, 3, loc, "fps");
        if (a.fps <= 0) throw ArtError(loc, "fps must be positive");
        a.loop = w[4] == "loop";
        for (size_t k = 5; k < w.size(); ++k) {
            std::string tok = w[k];
            int times = 1;
            // The repeat count is cut off before the range is read, so it applies to the whole
            // range: 'walk_0..2*2' gives walk_0 walk_1 walk_2 walk_0 walk_1 walk_2.
            const size_t star = tok.rfind('*');
            if (star != std::string::npos) {
                if (!ToInt(tok.substr(star + 1), times) || times < 1)
                    throw ArtError(loc, "bad repeat count in '" + tok + "'");
                tok = tok.substr(0, star);
            }
            std::vector<std::string> names;
            const size_t dots = tok.find("..");
            if (dots != std::string::npos) {
                // name_0..5 -> name_0 name_1 ... name_5
                size_t digits = dots;
                while (digits > 0 && std::isdigit(static_cast<unsigned char>(tok[digits - 1]))) --digits;
                int first = 0, last = 0;
                // There must be digits right before the dots, and the range must not run
                // backwards. A single value such as 'a_3..3' is allowed.
                if (digits == dots || !ToInt(tok.substr(digits, dots - digits), first) ||
                    !ToInt(tok.substr(dots + 2), last) || last < first)
                    throw ArtError(loc, "bad frame range '" + tok + "'");
                // Numbers are written without padding, so 'f08..10' refers to f8, f9 and f10.
                for (int v = first; v <= last; ++v) names.push_back(tok.substr(0, digits) + std::to_string(v));
            } else {
                names.push_back(tok);
            }
            for (int t = 0; t < times; ++t)
                for (const std::string& n : names) a.frames.push_back(n);
        }
        for (const AnimDef& other : sheet_.anims)
            if (other.name == a.name) throw ArtError(loc, "animation '" + a.name + "' is already defined at " + other.loc.Str());
        sheet_.anims.push_back(std::move(a));
    }

    SheetDef& sheet_;
    std::map<std::string, double> env_;
    std::map<std::string, Macro> macros_;
};

// Runs after the whole sheet is parsed, so an animation may stand above the frames it lists. The
// map points into sheet.blocks, which must not change while it is in use.
void CheckAnimations(const SheetDef& sheet) {
    std::map<std::string, const BlockDef*> byName;
    for (const BlockDef& b : sheet.blocks) byName[b.name] = &b;
    for (const AnimDef& a : sheet.anims) {
        for (const std::string& f : a.frames) {
            auto it = byName.find(f);
            if (it == byName.end())
                throw ArtError(a.loc, "animation '" + a.name + "' refers to unknown frame '" + f + "'");
            if (it->second->kind != BlockDef::Kind::Frame)
                throw ArtError(a.loc, "animation '" + a.name + "' refers to '" + f + "', which is a part, not a frame");
        }
    }
}

}  // namespace

// Accepts #rrggbb and #rrggbbaa, with alpha 255 when it is left out: '#ff8000' gives 255, 128, 0,
// 255. On failure out is untouched, which lets the outline code try a palette character next.
bool ParseHexColor(const std::string& s, Rgba& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Every digit is checked beforehand because stoi would accept a partly valid pair, reading
    // '1g' as 1.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto byte = [&s](size_t at) { return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16)); };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : uint8_t{255}};
    return true;
}

double EvalExpression(const std::string& expr, const std::map<std::string, double>& env, const SourceLoc& loc) {
    Expr e{expr, env, loc};
    const double v = e.Sum();
    e.Skip();
    // Sum stops quietly at text it cannot use, so leftovers as in '2 3' or '4)' are caught here.
    if (e.i != expr.size()) throw ArtError(loc, "cannot read {" + expr + "}");
    return v;
}

// fileName need not exist on disk, but it appears in errors and its directory is where includes
// are looked up.
SheetDef ParseArtText(const std::string& text, const std::string& fileName) {
    SheetDef sheet;
    Parser(sheet).ParseText(text, fileName, 0);
    CheckAnimations(sheet);
    return sheet;
}

SheetDef ParseArtFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw ArtError({path, 0}, "cannot open");
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseArtText(ss.str(), path);
}

}  // namespace draug::art
