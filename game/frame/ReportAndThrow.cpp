/*
 * Reports the code before throwing it, so g_pError must already exist.
 */
#include "frame/ReportAndThrow.h"

#include "frame/Globals.h"

void ReportAndThrow(const char* file, int line, Vemo::ErrorCode code)
{
    g_pError->Report(file, line, code);
    throw code;
}
