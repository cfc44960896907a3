// draugheim: the game's executable.
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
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
    return draug::RunApp(options, argv[0]);
}
