#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// The command-line front end of the address-book generator: writes a tree
// of vCard folders that the program can be started on, for trying it on
// large address books by hand.
class GenerateCommand
{
public:
    struct Options
    {
        int contacts = 1000;
        int books = 3;
        int photoPercent = 10;
        int linkedPercent = 2;
        int groupsPerBook = 8;
        quint32 seed = 20240601;
        QString folder;
    };

    // Reads the arguments (the program name first). Gives no options and
    // says why in `error` when they are unusable; `--help` gives the usage
    // as the error.
    static std::optional<Options> parse(const QStringList &arguments, QString *error);

    // Writes the tree. Refuses a folder that already holds anything, so a
    // real address book can never be written into. Returns the exit code.
    static int run(const Options &options, QTextStream &out, QTextStream &err);

    // A small JPEG portrait on a coloured ground, so generated photos decode
    // and show like real ones.
    static QByteArray paintedPhoto(quint32 variant);
};
