// A readable source table: a UTF-8 text file with one row a line and its fields separated by '|'.
// Blank lines and lines starting with '#' are skipped; spaces around a field are trimmed. Every
// value read through it names the file and line when it is malformed, so a person editing a table
// learns at once where the mistake is.
#pragma once

#include <string>
#include <vector>

struct TableRow {
    int line = 0;
    std::vector<std::string> fields;
};

class CTableFile {
public:
    // Reads the file; false with the error set when it cannot be read.
    bool Load(const std::string& path);
    // Rows from the text itself (the name is used in messages).
    void Parse(const std::string& name, const std::string& text);

    const std::string& Name() const { return m_name; }
    const std::vector<TableRow>& Rows() const { return m_rows; }

    // The rows whose first field equals key (for tables made of sections).
    std::vector<TableRow> RowsWithKey(const std::string& key) const;

    // Field accessors; each returns false and sets the error when the row lacks the field or the
    // value is malformed or outside lo..hi.
    bool Int(const TableRow& row, std::size_t field, long long lo, long long hi, long long& value);
    bool Int(const TableRow& row, std::size_t field, int lo, int hi, int& value);
    bool Text(const TableRow& row, std::size_t field, std::string& value);
    // Checks that the row has exactly this many fields.
    bool Width(const TableRow& row, std::size_t fields);

    // Records a message about a row; the first error is kept.
    bool Fail(const TableRow& row, const std::string& message);
    bool Fail(const std::string& message);
    const std::string& Error() const { return m_error; }

private:
    std::string m_name;
    std::vector<TableRow> m_rows;
    std::string m_error;
};
