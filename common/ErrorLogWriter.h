// The early error logs ("ExeErrorLog.txt" of the game, "DLLErrorLog.txt" of the engine library):
// one entry per failure site, the first entry of a run truncating the file.
#pragma once

class CErrorLogWriter {
public:
    explicit CErrorLogWriter(const char* path) : m_path(path) {}

    // Writes "File : <file>" and "Line : <line>" (CR LF). Fails silently when the log cannot be opened.
    void Write(const char* file, int line);

private:
    const char* m_path;
    bool m_hasWritten = false;
};

// The game's early log, for failures before the error object exists or of the window itself.
void WriteExeErrorLog(const char* file, int line);
