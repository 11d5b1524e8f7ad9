/*
 * Logs failure sites, opening and closing the file around each entry.
 */
#include "common/ErrorLogWriter.h"

#include <cstdio>

void CErrorLogWriter::Write(const char* file, int line)
{
    const bool append = m_hasWritten;
    std::FILE* log = std::fopen(m_path, append ? "ab" : "wb");
    if (log == nullptr) {
        return;
    }
    // Set only after a successful open, so a failed first try still truncates next time.
    m_hasWritten = true;
    std::fprintf(log, "%sFile : %s\r\nLine : %d\r\n", append ? "\r\n" : "", file, line);
    std::fclose(log);
}

void WriteExeErrorLog(const char* file, int line)
{
    static CErrorLogWriter log("ExeErrorLog.txt");
    log.Write(file, line);
}
