// The game's scripts register themselves with the engine from their own sources.
namespace draug::game {
const char* const kGameName = "Draugheim";
}
