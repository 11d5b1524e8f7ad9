/*
 * Turns a text table into numbered rows of trimmed fields and checks values as they are read. Load
 * or Parse fills the rows, and the accessors then take a row and a zero-based field index.
 * Failures pass through Fail, which returns false and keeps the first message, so callers can
 * chain checks with && and || and report once at the end.
 */
#include "content/TableFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string& text)
{
    // Dropping '\r' here lets files with Windows line ends parse the same, as the file is read in
    // binary mode.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = line.find('|', start);
        // An empty field still counts: "a | | b" gives three fields, and a bar at the end adds an
        // empty last one. Width checks depend on this.
        fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

}  // namespace

bool CTableFile::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_name = path;
        return Fail("cannot read the table");
    }
    std::ostringstream text;
    text << file.rdbuf();
    Parse(path, text.str());
    return true;
}

void CTableFile::Parse(const std::string& name, const std::string& text)
{
    m_name = name;
    m_rows.clear();
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted too, so the number matches what a text editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        m_rows.push_back(TableRow{number, SplitFields(trimmed)});
    }
}

std::vector<TableRow> CTableFile::RowsWithKey(const std::string& key) const
{
    std::vector<TableRow> rows;
    for (const TableRow& row : m_rows) {
        if (!row.fields.empty() && row.fields[0] == key) {
            // Rows are copied in file order, which callers that check set and floor numbering rely
            // on.
            rows.push_back(row);
        }
    }
    return rows;
}

bool CTableFile::Int(const TableRow& row, std::size_t field, long long lo, long long hi, long long& value)
{
    if (field >= row.fields.size()) {
        return Fail(row, "missing field " + std::to_string(field + 1));
    }
    const std::string& text = row.fields[field];
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole field must be consumed, so "12x" fails, as do an empty field, "+5" and a number
    // too large for long long.
    if (error != std::errc() || stop != end) {
        return Fail(row, "field " + std::to_string(field + 1) + " \"" + text + "\" is not a number");
    }
    if (value < lo || value > hi) {
        return Fail(row, "field " + std::to_string(field + 1) + " " + text + " lies outside " + std::to_string(lo) +
                             ".." + std::to_string(hi));
    }
    return true;
}

bool CTableFile::Int(const TableRow& row, std::size_t field, int lo, int hi, int& value)
{
    long long wide = 0;
    // Reading into a local leaves value untouched on failure, and the int bounds make the later
    // cast lossless.
    if (!Int(row, field, static_cast<long long>(lo), static_cast<long long>(hi), wide)) {
        return false;
    }
    value = static_cast<int>(wide);
    return true;
}

bool CTableFile::Text(const TableRow& row, std::size_t field, std::string& value)
{
    if (field >= row.fields.size()) {
        return Fail(row, "missing field " + std::to_string(field + 1));
    }
    value = row.fields[field];
    return true;
}

bool CTableFile::Width(const TableRow& row, std::size_t fields)
{
    if (row.fields.size() != fields) {
        return Fail(row, "has " + std::to_string(row.fields.size()) + " fields, expected " + std::to_string(fields));
    }
    return true;
}

bool CTableFile::Fail(const TableRow& row, const std::string& message)
{
    return Fail("line " + std::to_string(row.line) + ": " + message);
}

bool CTableFile::Fail(const std::string& message)
{
    // Later messages are dropped, because the first one names the place where reading went wrong.
    if (m_error.empty()) {
        m_error = m_name + ": " + message;
    }
    return false;
}
