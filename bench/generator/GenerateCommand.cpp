/*
 * Turns command-line arguments into a checked set of options and writes a synthetic address-book
 * tree from them. Parsing hands out options only when every value has passed, so the run can use
 * them without testing ranges again. The run examines the target folder before it creates or
 * writes anything, then copies the options into a generator spec and turns percentages into
 * shares. The photo painter is handed to the generator as a callback. Problems come back as a text
 * from parsing, and as a message with exit code 1 from the run.
 */
#include "GenerateCommand.h"

#include "AddressBookGenerator.h"

#include <QBuffer>
#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

// The allowed range of one numeric option, both ends included. The name is the long option without
// its dashes and must match one registered in parse, since it serves for the lookup and for the
// error text.
struct Bounded
{
    const char *name;
    int low;
    int high;
};

// Reads one whole number within its bounds, or says which option is wrong.
std::optional<int> number(const QCommandLineParser &parser, const Bounded &option, int fallback, QString *error)
{
    const QString name = QString::fromLatin1(option.name);
    if (!parser.isSet(name))
        return fallback;
    // The conversion also fails on empty text, trailing letters and numbers beyond an int, so
    // 3000000000 is refused before the range is looked at. The message fills in the user's text
    // last, so a "%1" typed by the user is not taken for a placeholder.
    bool ok = false;
    const int value = parser.value(name).trimmed().toInt(&ok);
    if (ok && value >= option.low && value <= option.high)
        return value;
    *error = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\".")
                 .arg(name)
                 .arg(option.low)
                 .arg(option.high)
                 .arg(parser.value(name));
    return std::nullopt;
}

const Bounded contactsOption{"contacts", 0, 1000000};
const Bounded booksOption{"books", 1, 100};
const Bounded photosOption{"photos", 0, 100};
const Bounded linkedOption{"linked", 0, 100};
const Bounded groupsOption{"groups", 0, 1000};

} // namespace

std::optional<GenerateCommand::Options> GenerateCommand::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a synthetic tree of vCard folders (one folder per address book, one card per file)."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("contacts"), QStringLiteral("Number of contacts (default 1000)."), QStringLiteral("n")},
        {QStringLiteral("books"), QStringLiteral("Number of address books (default 3)."), QStringLiteral("n")},
        {QStringLiteral("photos"), QStringLiteral("Percent of contacts with a photo (default 10)."), QStringLiteral("percent")},
        {QStringLiteral("linked"), QStringLiteral("Percent of contacts with a second card in another book (default 2)."),
         QStringLiteral("percent")},
        {QStringLiteral("groups"), QStringLiteral("Groups per address book (default 8)."), QStringLiteral("n")},
        {QStringLiteral("seed"), QStringLiteral("Seed; the same seed writes the same tree."), QStringLiteral("n")},
    });
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("New or empty folder to write the tree into."));

    // Unlike process(), parse() neither prints nor ends the program; the caller decides what to do
    // with the error text.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Tested before the folder count, so that --help alone gives the usage and not a complaint
    // about a missing folder.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }
    if (parser.positionalArguments().size() != 1) {
        *error = QStringLiteral("Name exactly one folder to write into.");
        return std::nullopt;
    }

    Options options;
    options.folder = parser.positionalArguments().constFirst();
    // Each option is read only if the one before it was good. The error therefore names the first
    // bad option, and groups has a value only when all five have one.
    const auto contacts = number(parser, contactsOption, options.contacts, error);
    const auto books = contacts ? number(parser, booksOption, options.books, error) : std::nullopt;
    const auto photos = books ? number(parser, photosOption, options.photoPercent, error) : std::nullopt;
    const auto linked = photos ? number(parser, linkedOption, options.linkedPercent, error) : std::nullopt;
    const auto groups = linked ? number(parser, groupsOption, options.groupsPerBook, error) : std::nullopt;
    if (!groups)
        return std::nullopt;
    options.contacts = *contacts;
    options.books = *books;
    options.photoPercent = *photos;
    options.linkedPercent = *linked;
    options.groupsPerBook = *groups;
    // Read apart from the others because a seed may use the full unsigned 32-bit range, which an
    // int cannot hold.
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = parser.value(QStringLiteral("seed")).trimmed().toUInt(&ok);
        if (!ok) {
            *error = QStringLiteral("--seed takes a whole number from 0 to 4294967295, not \"%1\".")
                         .arg(parser.value(QStringLiteral("seed")));
            return std::nullopt;
        }
    }
    return options;
}

int GenerateCommand::run(const Options &options, QTextStream &out, QTextStream &err)
{
    const QFileInfo target(options.folder);
    if (target.exists() && !target.isDir()) {
        err << "Not a folder: " << options.folder << Qt::endl;
        return 1;
    }
    // Hidden entries count too, so a folder with nothing but a dot file is refused. Without
    // NoDotAndDotDot no folder would ever pass as empty. A folder that does not exist yet skips
    // this test and is created below.
    if (target.isDir() && !QDir(options.folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        err << "The folder is not empty; choose a new or empty folder: " << options.folder << Qt::endl;
        return 1;
    }
    if (!QDir().mkpath(options.folder)) {
        err << "Cannot create the folder: " << options.folder << Qt::endl;
        return 1;
    }

    AddressBookGenerator::Spec spec;
    spec.cards = options.contacts;
    spec.containers = options.books;
    // The divisor must be floating point: 10 percent becomes 0.10, where whole-number division
    // would give 0.
    spec.photoShare = options.photoPercent / 100.0;
    spec.linkedShare = options.linkedPercent / 100.0;
    spec.groupsPerContainer = options.groupsPerBook;
    spec.seed = options.seed;
    // The requested average size is ignored. The colour comes from the generator's own random
    // source, which ties the pictures to the seed.
    spec.photoMaker = [](QRandomGenerator &rng, int) { return paintedPhoto(rng.generate()); };
    const AddressBookGenerator::Summary summary = AddressBookGenerator::generate(options.folder, spec);

    if (!summary.unwritten.isEmpty()) {
        err << summary.unwritten.size() << " files could not be written, the first: " << summary.unwritten.constFirst()
            << Qt::endl;
        return 1;
    }
    out << "Wrote " << options.contacts << " contacts (" << summary.linked << " with a second card, " << summary.photos
        << " with a photo) and " << summary.groups << " groups in " << summary.containerIds.size()
        << " address books under " << QDir(options.folder).absolutePath() << Qt::endl;
    return 0;
}

QByteArray GenerateCommand::paintedPhoto(quint32 variant)
{
    constexpr int side = 160;
    QImage image(side, side, QImage::Format_RGB32);
    // The remainder keeps the hue within 0 to 359: variant 725 gives hue 5.
    const QColor ground = QColor::fromHsv(static_cast<int>(variant % 360), 90, 200);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground.lighter(150));
    // The head: centre (80, 64), reaching down to about y 99. The shoulders below are centred at y
    // 163, under the bottom edge, so only their upper part from about y 106 shows.
    painter.drawEllipse(QPointF(side / 2.0, side * 0.40), side * 0.20, side * 0.22);
    painter.drawEllipse(QPointF(side / 2.0, side * 1.02), side * 0.40, side * 0.36);
    // Painting has to be finished before the image is saved.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}
