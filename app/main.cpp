#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"

int main(int argc, char** argv) {
    // Real numbers in settings and sessions use the user's decimal separator.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_CTYPE, "");

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "grooveloom: " << parsed.error << "\n\n" << usageText();
        return 2;
    }
    return runCommandLine(parsed.commandLine, std::cout, std::cerr);
}
