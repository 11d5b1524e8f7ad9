// The program: the game takes no command-line arguments, so any argument ends it at once.
#include <string>

#include "frame/StaticObjects.h"
#include "frame/WinMain.h"

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    const int result = WinMain(nullptr, nullptr, commandLine.c_str(), SW_SHOWNORMAL);
    EndStaticObjects();
    return result;
}
