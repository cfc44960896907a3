// draugheim: the game's executable. SDL.h makes this SDL's entry point: on Android `main`
// becomes SDL_main in libmain.so, which SDL's Java glue calls; on the desktop it stays main.
#include <SDL.h>

#include <exception>
#include <iostream>

#include "app/App.h"

int main(int argc, char* argv[]) {
    // The last guard: whatever still escapes the game becomes one line and a failed exit,
    // never an abort. Loaders and parsers turn their own faults into clear errors first.
    try {
        draug::AppOptions options;
        std::string error;
        bool help = false;
        if (!draug::ParseOptions(argc, argv, options, error, help)) {
            std::cerr << "draugheim: " << error << "\n";
            return 2;
        }
        if (help) {
            std::cout << draug::HelpText();
            return 0;
        }
        if (options.version) {
            std::cout << draug::VersionText();
            return 0;
        }
        return draug::RunApp(options, argv[0]);
    } catch (const std::exception& e) {
        std::cerr << "draugheim: ERROR: stopped by an unexpected fault: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "draugheim: ERROR: stopped by an unexpected fault\n";
    }
    return 3;
}
