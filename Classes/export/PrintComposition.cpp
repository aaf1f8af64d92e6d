/*
 * Builds the printed text by appending each contact's lines to a column that tracks its own height
 * as it grows. compose() fetches records in batches, skips absent and empty ones, and puts
 * contacts in the left column, or in left and right by turns when there are two. After each
 * right-hand contact the shorter column is padded, so that the next pair starts level. Cancelling
 * returns the text composed so far.
 */
#include "export/PrintComposition.h"

#include "export/PrintTextLayout.h"

namespace {

constexpr int oneColumnDelimiterMax = 47;
constexpr double smallFontMax = 19;

// One column of the composed text and its height, kept together.
class Column
{
public:
    // The height starts at one line because even an empty text has one, the last line after the
    // final line feed. The layout is held by reference and must outlive the column.
    explicit Column(const PrintTextLayout &layout)
        : m_layout(layout), m_height(layout.lineSpacing())
    {
    }

    const QString &text() const { return m_text; }
    double height() const { return m_height; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // Every line is followed by a line feed; a text ending in one has an
    // empty last line, which the appended text's first line replaces.
    void appendLines(const QStringList &lines)
    {
        for (const QString &line : lines) {
            m_text += line;
            m_text += QLatin1Char('\n');
            m_height += m_layout.paragraphHeight(line);
        }
    }
    void appendEmptyLine() { appendLines({QString()}); }

private:
    const PrintTextLayout &m_layout;
    QString m_text;
    double m_height;
};

// Before a further contact: an empty line, the delimiter line, then the
// contact.
void addContact(Column &column, const QString &delimiter, const QStringList &lines)
{
    if (!column.isEmpty())
        column.appendLines({QString(), delimiter});
    column.appendLines(lines);
}

void level(Column &left, Column &right)
{
    for (int step = 0; step < PrintComposition::maxLoopSteps; ++step) {
        // If an empty line is 12 points high, columns of 120 and 156 points differ by 36, and
        // three empty lines go to the left before the loop returns.
        const double difference = right.height() - left.height();
        if (difference > PrintComposition::levelTolerance)
            left.appendEmptyLine();
        else if (-difference > PrintComposition::levelTolerance)
            right.appendEmptyLine();
        else
            return;
    }
}

} // namespace

QString PrintComposition::delimiterLine(const Settings &settings)
{
    static const QChar characters[] = {QChar(0x2013), QLatin1Char('*'), QLatin1Char('+'), QLatin1Char('.')};
    if (settings.delimiter < 1 || settings.delimiter > 4)
        return QString();
    const QChar c = characters[settings.delimiter - 1];
    const PrintTextLayout layout(settings.font, columnWidth(settings.columns));
    const int fit = layout.charactersPerLine(c, maxLoopSteps);
    // The size is truncated, so 19.9 points still counts as 19. If 60 characters fit in a single
    // column, such a font gives 47; at 20 points all 60 are kept.
    const bool capped = settings.columns == 1 && qint64(settings.font.pointSizeF()) <= smallFontMax
                        && fit + 1 >= oneColumnDelimiterMax + 1;
    return QString(capped ? std::min(fit, oneColumnDelimiterMax) : fit, c);
}

PrintComposition::Result PrintComposition::compose(const QList<PersonObj> &persons, const Settings &settings,
                                                   const ContactStore *store, Progress &progress)
{
    // One step is taken before the first contact, hence the extra one in the total.
    progress.total = persons.size() + 1;
    progress.current = 0;
    progress.step();

    const PrintTextLayout layout(settings.font, columnWidth(settings.columns));
    const QString delimiter = delimiterLine(settings);
    ExportRecordBuilder::Settings recordSettings = settings.records;
    recordSettings.purpose = ExportRecordBuilder::Purpose::Print;
    ExportRecordBuilder builder(store, recordSettings);

    Column left(layout);
    Column right(layout);
    bool leftHoldsContact = false;
    Result result;
    for (qsizetype from = 0; from < persons.size(); from += ExportRecordBuilder::batchSize) {
        const qsizetype to = std::min(persons.size(), from + ExportRecordBuilder::batchSize);
        const std::vector<std::optional<ExportRecord>> records = builder.recordsOfPersons(persons, from, to);
        for (const std::optional<ExportRecord> &record : records) {
            if (progress.cancelled) {
                result.left = left.text();
                result.right = right.text();
                return result;
            }
            // An absent record counts as missing, an empty one does not; both still take a
            // progress step.
            if (!record || record->isEmpty()) {
                result.missingContacts += record ? 0 : 1;
                progress.step();
                continue;
            }
            const QStringList lines = PrintContactLines::lines(*record, settings.lines);
            if (settings.columns != 2) {
                addContact(left, delimiter, lines);
            } else if (!leftHoldsContact) {
                addContact(left, delimiter, lines);
                // A contact without lines does not claim the left side, so the next contact goes
                // there too and no right-hand block is set against nothing.
                leftHoldsContact = !lines.isEmpty();
            } else {
                addContact(right, delimiter, lines);
                level(left, right);
                leftHoldsContact = false;
            }
            progress.step();
        }
    }
    result.left = left.text();
    result.right = right.text();
    result.completed = true;
    return result;
}
