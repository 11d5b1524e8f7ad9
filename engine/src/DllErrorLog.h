// "DLLErrorLog.txt": the engine's log of failures inside its own operations.
#pragma once

void WriteDllErrorLog(const char* file, int line);
