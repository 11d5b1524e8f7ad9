/*
 * Hands the command line to the settings program and returns its exit code.
 */
#include "QuillmoorConfig.h"

int main(int argc, char** argv)
{
    return RunQuillmoorConfig(argc, argv);
}
