#pragma once
// Procedural painters for the things that are better grown than drawn by hand: sky gradients,
// mountain ranges, hills with pines, clouds, ground and wall tiles, wooden planks, flames,
// portal swirls, lightning and explosions. All take their randomness from an explicit seed.
#include <map>
#include <set>
#include <string>

#include "ArtSource.h"
#include "Image.h"

namespace draug::art {

class GenParams {
public:
    GenParams(std::map<std::string, std::string> kv, const std::map<char, Rgba>& palette, SourceLoc loc)
        : kv_(std::move(kv)), palette_(palette), loc_(std::move(loc)) {}
    double Num(const std::string& key, double fallback);
    int Int(const std::string& key, int fallback);
    Rgba Color(const std::string& key, Rgba fallback);
    bool Has(const std::string& key) const { return kv_.count(key) != 0; }
    // Throws if a parameter was given that the generator never asked for (a typo).
    void CheckAllUsed() const;
    const SourceLoc& Loc() const { return loc_; }

private:
    std::map<std::string, std::string> kv_;
    std::set<std::string> used_;
    const std::map<char, Rgba>& palette_;
    SourceLoc loc_;
};

// Paints generator `type` into img. Unknown types and parameters are errors.
void Generate(const std::string& type, GenParams& params, Image& img);

// Parses a colour token: a palette character or "#rrggbb[aa]".
bool ParseColorToken(const std::string& tok, const std::map<char, Rgba>& palette, Rgba& out);

}  // namespace draug::art
