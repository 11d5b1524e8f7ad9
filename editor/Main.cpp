// The dungeon editor RiloMapEditor: a dialog program run from the game folder.
#include "EditorProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return wWinMain();
}
