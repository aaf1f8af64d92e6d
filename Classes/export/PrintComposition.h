#pragma once

#include "contacts/PersonObj.h"
#include "export/ExportRecordBuilder.h"
#include "export/PrintContactLines.h"
#include "export/RunProgress.h"

#include <QFont>
#include <QList>
#include <QString>


class ContactStore;
class PrintTextLayout;

// Composes the printed list of contacts: one or two columns of text, a
// delimiter line between contacts, and in two columns contacts alternating
// left and right with the shorter column padded with empty lines until both
// end within 2 points of each other. Column heights are kept as the text
// grows and grown by each contact's block, so a long list costs the same per
// contact from first to last.
//
// A run holds its own copies of the contacts and settings and reads only the
// thread-safe store, so it runs on a worker. The texts are the same for the
// preview and for printing.
class PrintComposition
{
public:
    // The printed width; each of two columns has half of it.
    static constexpr double printWidth = 528;
    static constexpr double columnGap = 0;
    // Padding and the delimiter stop after this many steps, so a character
    // without width or a font that cannot be measured can never hang a run.
    static constexpr int maxLoopSteps = 1000;
    // Levelled columns end within this many points.
    static constexpr double levelTolerance = 2;

    struct Settings
    {
        PrintContactLines::Settings lines;
        qint64 columns = 1;
        // 0 none, 1 "–", 2 "*", 3 "+", 4 ".".
        qint64 delimiter = 1;
        QFont font;
        ExportRecordBuilder::Settings records;
    };

    using Progress = RunProgress;

    struct Result
    {
        QString left;
        QString right;
        // Every contact was handled (not cancelled).
        bool completed = false;
        qint64 missingContacts = 0;
    };

    static double columnWidth(qint64 columns) { return columns == 2 ? double(int(printWidth * 0.5)) : printWidth; }

    // The delimiter line: as many of its characters as fit on one line of
    // the (left) column, at most 47 in one column with a font of up to 19
    // points; empty for delimiter 0.
    static QString delimiterLine(const Settings &settings);

    static Result compose(const QList<PersonObj> &persons, const Settings &settings, const ContactStore *store,
                          Progress &progress);
};
