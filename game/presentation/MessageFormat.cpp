/*
 * Expands the log's templates into a buffer of fixed size and offers two bounded text helpers.
 * FormatText walks the template once and sends each unit, number or text through a LineWriter,
 * whose Put is the single place that enforces the capacity. Finish must come last, as it writes
 * the terminator.
 */
#include "presentation/MessageFormat.h"

namespace {

class LineWriter {
public:
    LineWriter(WCHAR* out, int capacity) : m_out(out), m_last(capacity - 1) {}

    void Put(WCHAR unit)
    {
        // One unit stays reserved for the terminator: a capacity of 41 stores at most 40 units,
        // and later ones are dropped.
        if (m_length < m_last) {
            m_out[m_length++] = unit;
        }
    }

    void PutNumber(int value)
    {
        // Widened first, because the lowest int has no positive counterpart in an int.
        long long magnitude = value;
        if (magnitude < 0) {
            Put(u'-');
            magnitude = -magnitude;
        }
        WCHAR digits[20];
        int count = 0;
        // The body runs at least once, so 0 still gives a digit. Digits come out lowest first, 305
        // as 5, 0, 3, and are written back in reverse.
        do {
            digits[count++] = static_cast<WCHAR>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        while (count > 0) {
            Put(digits[--count]);
        }
    }

    void PutText(const FormatValue& value)
    {
        if (value.text == nullptr) {
            return;
        }
        for (int i = 0; (value.textUnits < 0 || i < value.textUnits) && value.text[i] != 0; ++i) {
            Put(value.text[i]);
        }
    }

    int Finish()
    {
        m_out[m_length] = 0;
        return m_length;
    }

private:
    WCHAR* m_out;
    int m_last;
    int m_length = 0;
};

}  // namespace

int FormatText(WCHAR* out, int capacity, const WCHAR* format, const FormatValue* values, int valueCount)
{
    if (capacity <= 0) {
        return 0;
    }
    LineWriter writer(out, capacity);
    int next = 0;
    const FormatValue missing;
    for (const WCHAR* at = format; at != nullptr && *at != 0; ++at) {
        if (at[0] == u'%' && (at[1] == u'd' || at[1] == u's')) {
            const FormatValue& value = next < valueCount ? values[next] : missing;
            ++next;
            if (at[1] == u'd') {
                writer.PutNumber(value.number);
            } else {
                writer.PutText(value);
            }
            // Skips the marker's letter. Any other % sequence, "%%" included, is copied as it
            // stands.
            ++at;
        } else {
            writer.Put(*at);
        }
    }
    return writer.Finish();
}

int TextLength(const WCHAR* text, int limit)
{
    int n = 0;
    while (n < limit && text[n] != 0) {
        ++n;
    }
    return n;
}

bool SameText(const WCHAR* a, const WCHAR* b, int units)
{
    for (int i = 0; i < units; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        // The units are equal here, so a zero means both texts end together.
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}
